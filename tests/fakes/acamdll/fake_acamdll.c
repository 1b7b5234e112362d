/* Stands in for the camera-model-3 chip library: logs every call and holds image-processor registers.
   FAKE_CHIP_LOG names the log file; at initialisation FAKE_ACAM_REG gives register 0x20 and
   FAKE_ACAM_READ_FAILS makes register reads fail. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* EXPORT puts each function in the shared library's dynamic symbol table, so a loader that looks
   exports up by name finds them even when the build hides symbols by default. */
#define EXPORT __attribute__((visibility("default")))

/* Any 8-bit address indexes this array, and reads and writes reject addresses of 256 or more
   before indexing it. The mirror and flip setters also store into it at 0x80 and 0x81, so a
   register write to those addresses changes what ALC_GetMirror and ALC_GetFlip answer. */
static uint8_t regs[256];
/* Only ALC_Initialization sets this, so reads succeed until it is called. */
static int readFails;

/* The log is reopened in append mode and closed for every line, so each line is on disk before the
   call returns. Callers pass zeros for the format arguments they do not use. */
static void logf_(const char* fmt, int a, int b, int c)
{
    const char* path = getenv("FAKE_CHIP_LOG");
    if (!path)
        return;
    FILE* f = fopen(path, "a");
    if (!f)
        return;
    fprintf(f, fmt, a, b, c);
    fputc('\n', f);
    fclose(f);
}

#ifndef FAKE_NO_INIT
/* Every call clears all registers and reads both variables again, so each initialisation starts
   from the same state. It answers 0, or 1 when built with FAKE_INIT_FAILS. */
EXPORT int32_t ALC_Initialization(void)
{
    memset(regs, 0, sizeof regs);
    const char* v = getenv("FAKE_ACAM_REG");
    /* Base 0 accepts decimal, 0x hex or leading-zero octal, and the cast keeps only the low byte,
       so "0x1ff" gives 0xff. */
    if (v)
        regs[0x20] = (uint8_t)strtol(v, NULL, 0);
    /* Only the variable's presence counts: any value, even an empty one, makes reads fail. */
    readFails = getenv("FAKE_ACAM_READ_FAILS") != NULL;
    logf_("Initialization", 0, 0, 0);
#ifdef FAKE_INIT_FAILS
    return 1;
#else
    return 0;
#endif
}
#endif

/* It answers 1, where initialisation answers 0 on success, and leaves the registers as they are. */
EXPORT int32_t ALC_UnInitialization(void) { logf_("UnInitialization", 0, 0, 0); return 1; }

EXPORT int32_t ALC_ProcReadFromISP(uint16_t addr, uint16_t len, uint8_t* value)
{
    /* The log shows the register's value before the read, or 0 for an address out of range, and it
       is written even when the read then fails. */
    logf_("ReadFromISP 0x%02x %d 0x%02x", addr, len, addr < 256 ? regs[addr] : 0);
    /* A failed read answers 0 and leaves *value unchanged; only one-byte transfers are served. */
    if (readFails || addr >= 256 || len != 1)
        return 0;
    *value = regs[addr];
    /* Only the low byte carries the result; the upper bytes are noise the caller must ignore. */
    return 0x7F00 | 1;
}

EXPORT int32_t ALC_ProcWriteToISP(uint16_t addr, uint16_t len, uint8_t* value)
{
    logf_("WriteToISP 0x%02x %d 0x%02x", addr, len, *value);
    /* A rejected write answers 0 and changes no register, though the attempt is already logged. */
    if (addr >= 256 || len != 1)
        return 0;
    regs[addr] = *value;
    return 1;
}

EXPORT int32_t ALC_GetFlashSize(void) { logf_("GetFlashSize", 0, 0, 0); return 4096; }
EXPORT int32_t ALC_SetMirror(uint8_t v) { logf_("SetMirror %d", v, 0, 0); regs[0x80] = v; return 1; }
/* This answers without logging, from whatever SetMirror or a register write last stored. */
EXPORT int32_t ALC_GetMirror(uint8_t* v) { *v = regs[0x80]; return 1; }
EXPORT int32_t ALC_SetFlip(uint8_t v) { logf_("SetFlip %d", v, 0, 0); regs[0x81] = v; return 1; }
#ifndef FAKE_NO_GETFLIP
EXPORT int32_t ALC_GetFlip(uint8_t* v) { *v = regs[0x81]; return 1; }
#endif
EXPORT int32_t ALC_SetWriteProtect(uint8_t on) { logf_("SetWriteProtect %d", on, 0, 0); return 1; }
/* This fills *len bytes with 'A', 'B', … and no terminator, so *len of 3 gives "ABC". */
EXPORT int32_t ALC_GetProdSerialNum(int32_t* len, uint8_t* serial)
{
    logf_("GetProdSerialNum %d", *len, 0, 0);
    for (int32_t i = 0; i < *len; ++i)
        serial[i] = (uint8_t)('A' + i);
    return 1;
}
EXPORT int32_t ALC_SetProdSerialNum(int32_t len, uint8_t* serial) { (void)serial; logf_("SetProdSerialNum %d", len, 0, 0); return 1; }
EXPORT int32_t ALC_EraseAll(void) { logf_("EraseAll", 0, 0, 0); return 1; }
/* The buffer is filled with 0xAB and len is answered as the count read. */
EXPORT int32_t ALC_ReadFlash(uint16_t addr, uint16_t len, uint8_t* buf) { logf_("ReadFlash 0x%04x %d", addr, len, 0); memset(buf, 0xAB, len); return len; }
EXPORT int32_t ALC_WriteFlash(uint16_t addr, uint16_t len, uint8_t* buf) { (void)buf; logf_("WriteFlash 0x%04x %d", addr, len, 0); return len; }
EXPORT int32_t ALC_ProcReadFromI2C(uint16_t addr, uint8_t len, uint8_t* buf) { logf_("ReadFromI2C 0x%04x %d", addr, len, 0); memset(buf, 0, len); return 1; }
EXPORT int32_t ALC_ProcWriteToI2C(uint16_t addr, uint8_t len, uint8_t* buf) { (void)buf; logf_("WriteToI2C 0x%04x %d", addr, len, 0); return 1; }
EXPORT int32_t ALC_GetFirmwareVersion(char* v) { strcpy(v, "1.0"); return 1; }
EXPORT int32_t ALC_GetSensorSettingVersion(uint8_t* v) { *v = 7; return 1; }
EXPORT int32_t ALC_GetPIDVID(uint16_t* vid, uint16_t* pid) { *vid = 0x1234; *pid = 0x5678; return 1; }
EXPORT int32_t ALC_SetFlashSize(int32_t size) { logf_("SetFlashSize %d", size, 0, 0); return 1; }
EXPORT int32_t ALC_GetWriteProtect(void) { return 0; }
EXPORT int32_t ALC_UpdateFW(uint16_t len, uint8_t* buf) { (void)buf; logf_("UpdateFW %d", len, 0, 0); return 1; }
EXPORT int32_t ALC_ResetDevice(void) { logf_("ResetDevice", 0, 0, 0); return 1; }
EXPORT int32_t ALC_SetDeviceIdx(int32_t i) { logf_("SetDeviceIdx %d", i, 0, 0); return 1; }
EXPORT int32_t ALC_GetICType(char* v) { strcpy(v, "FAKE"); return 1; }
EXPORT int32_t ALC_GetBcdDevice(uint16_t* v) { *v = 0x0100; return 1; }
