/* Stands in for the OCR clean-up library. Logs each call to FAKE_OCR_LOG: the export, whether its
   source file is a JPEG of 300 dpi, the folder current during the call, and the options. Writes a
   3x2 picture of one colour per export as its output, unless built to write nothing or garbage. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))

/* "jpeg300" when the file starts as a JFIF JPEG with a density of 300 x 300 dots per inch. */
static const char* sourceKind(const char* name)
{
    unsigned char b[18] = { 0 };
    FILE* f = fopen(name, "rb");
    if (!f)
        return "missing";
    size_t n = fread(b, 1, sizeof b, f);
    fclose(f);
    if (n < 18 || b[0] != 0xFF || b[1] != 0xD8 || memcmp(b + 6, "JFIF", 4) != 0)
        return "other";
    return b[13] == 1 && b[14] == 1 && b[15] == 44 && b[16] == 1 && b[17] == 44 ? "jpeg300" : "jpeg";
}

static void logCall(const char* what, const char* src, const char* options)
{
    const char* path = getenv("FAKE_OCR_LOG");
    if (!path)
        return;
    FILE* f = fopen(path, "a");
    if (!f)
        return;
    char cwd[4096] = "";
    if (!getcwd(cwd, sizeof cwd))
        strcpy(cwd, "?");
    fprintf(f, "%s %s cwd=%s%s%s\n", what, sourceKind(src), cwd, options[0] ? " " : "", options);
    fclose(f);
}

static void writeOutput(const char* dest, unsigned char grey)
{
#ifdef FAKE_NO_OUTPUT
    (void)dest;
    (void)grey;
#else
    FILE* f = fopen(dest, "wb");
    if (!f)
        return;
#ifdef FAKE_GARBAGE_OUTPUT
    (void)grey;
    fputs("this is no picture", f);
#else
    fputs("P6\n3 2\n255\n", f);
    for (int i = 0; i < 6; ++i) {
        fputc(grey, f);
        fputc(grey, f);
        fputc(grey, f);
    }
#endif
    fclose(f);
#endif
}

#ifndef FAKE_NO_GetSkewAngle
EXPORT double GetSkewAngle(const char* AImgName)
{
    logCall("GetSkewAngle", AImgName, "");
    return 2.5;
}
#endif

#ifndef FAKE_NO_DeskewImage
EXPORT double DeskewImage(const char* ASrcName, const char* ADestName)
{
    logCall("DeskewImage", ASrcName, "");
    writeOutput(ADestName, 10);
    return 1.25;
}
#endif

#ifndef FAKE_NO_RotateImage
EXPORT void RotateImage(const char* ASrcName, const char* ADestName, uint32_t AAngle)
{
    char o[64];
    snprintf(o, sizeof o, "%u", AAngle);
    logCall("RotateImage", ASrcName, o);
    writeOutput(ADestName, 20);
}
#endif

#ifndef FAKE_NO_DespeckleDilate
EXPORT void DespeckleDilate(const char* ASrcName, const char* ADestName, uint32_t AMinPixe, uint32_t ADilate)
{
    char o[64];
    snprintf(o, sizeof o, "%u %u", AMinPixe, ADilate);
    logCall("DespeckleDilate", ASrcName, o);
    writeOutput(ADestName, 30);
}
#endif

#ifndef FAKE_NO_GreyScale
EXPORT void GreyScale(const char* ASrcName, const char* ADestName)
{
    logCall("GreyScale", ASrcName, "");
    writeOutput(ADestName, 40);
}
#endif

#ifndef FAKE_NO_RemoveLines
EXPORT void RemoveLines(const char* ASrcName, const char* ADestName)
{
    logCall("RemoveLines", ASrcName, "");
    writeOutput(ADestName, 50);
}
#endif

#ifndef FAKE_NO_ImageProcess
EXPORT void ImageProcess(const char* ASrcName, const char* ADestName, uint32_t ADeskew, uint32_t AGreyscale,
    uint32_t ARemoveLine, uint32_t AMinPixel, uint32_t ADilate, uint32_t ARotation)
{
    char o[128];
    snprintf(o, sizeof o, "%u %u %u %u %u %u", ADeskew, AGreyscale, ARemoveLine, AMinPixel, ADilate, ARotation);
    logCall("ImageProcess", ASrcName, o);
    writeOutput(ADestName, 60);
}
#endif
