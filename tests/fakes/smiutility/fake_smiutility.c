/* Stands in for the camera-model-2 chip library: logs every call and holds general-purpose line values.
   FAKE_CHIP_LOG names the log file; FAKE_SMI_LINE gives line 3's value when the device object is created. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

/* Get and Set answer 1 for any line outside 0–7 before touching this array. */
static uint8_t lines[8];

/* Each line is appended by opening and closing the file, and nothing is written when FAKE_CHIP_LOG
   is unset or cannot be opened. */
static void logf_(const char* fmt, int a, int b)
{
    const char* path = getenv("FAKE_CHIP_LOG");
    if (!path)
        return;
    FILE* f = fopen(path, "a");
    if (!f)
        return;
    fprintf(f, fmt, a, b);
    fputc('\n', f);
    fclose(f);
}

/* Every call clears all lines and applies FAKE_SMI_LINE again. It answers 0 on success, or 1 when
   built with FAKE_CREATE_FAILS. */
EXPORT int32_t SMI_CreateDeviceObject(void)
{
    memset(lines, 0, sizeof lines);
    const char* v = getenv("FAKE_SMI_LINE");
    /* Base 0 accepts "5" or "0x05", and the cast keeps only the low byte. */
    if (v)
        lines[3] = (uint8_t)strtol(v, NULL, 0);
    logf_("CreateDeviceObject", 0, 0);
#ifdef FAKE_CREATE_FAILS
    return 1;
#else
    return 0;
#endif
}

/* The line values stay as they are, and only the next create clears them. */
EXPORT void SMI_DestoryDeviceObject(void) { logf_("DestroyDeviceObject", 0, 0); }
EXPORT int32_t SMI_DoOV3640AF_Reset(void) { logf_("AF_Reset", 0, 0); return 0; }
EXPORT int32_t SMI_DoOV3640AF_Once(void) { logf_("AF_Once", 0, 0); return 0; }
EXPORT int32_t SMI_DoOV3640AF_Continue(void) { logf_("AF_Continue", 0, 0); return 0; }

EXPORT int32_t SMI_GetGPIOValue(int32_t gpio, uint8_t* value)
{
    /* The line's value, or 0 when the line is out of range, is logged before the range check. */
    logf_("GetGPIOValue %d 0x%02x", gpio, gpio >= 0 && gpio < 8 ? lines[gpio] : 0);
    if (gpio < 0 || gpio >= 8)
        return 1;
    *value = lines[gpio];
    return 0;
}

#ifndef FAKE_NO_SETGPIO
/* When built with FAKE_NO_SETGPIO this export is absent, so a lookup of it fails. */
EXPORT int32_t SMI_SetGPIOValue(int32_t gpio, uint8_t value)
{
    logf_("SetGPIOValue %d 0x%02x", gpio, value);
    if (gpio < 0 || gpio >= 8)
        return 1;
    lines[gpio] = value;
    return 0;
}
#endif

#ifndef FAKE_NO_RUNNING
EXPORT uint8_t SMI_IsSMIDeviceRunning(void) { return 1; }
#endif
EXPORT int32_t SMI_HowManySMIDevices(void) { return 1; }
EXPORT int32_t SMI_IsDeviceExist(void) { return 1; }
/* Whatever the index, the same name is written. */
EXPORT int32_t SMI_QueryVideoDeviceName(int32_t index, char* name) { (void)index; strcpy(name, "Fake camera"); return 0; }
EXPORT int32_t SMI_GetDevicePathByIdx(char* path, int32_t index) { (void)index; strcpy(path, "/dev/null"); return 0; }
