#pragma once
#include <QString>
#include <array>
#include <cstdint>

// Program-wide codes that every floor reads: the edition and the OCR tables.

// 0 AF (the shipped program), 1 e-book, 2 text-to-speech, 3 AR.
extern int32_t ProgramEdition;

enum TOCRType : int32_t { ocrWord = 0, ocrPDF = 1, ocrText = 2 };
enum TOCRLanguage : int32_t { ocrKorean = 0, ocrEnglish = 1 };

// Output extension of the OCR reader per type, and its language codes.
extern const std::array<QString, 3> OCRFileExts;
extern const std::array<int32_t, 2> OCRLanguageCodes;

// The edition the initialisation sets: each edition's executable names its own before the units
// start (the e-book and speech editions are the same program with another code).
void SetProgramEditionOfBuild(int32_t edition);
int32_t ProgramEditionOfBuild();

// Test seam: the edition the initialisation sets.
void SetProgramEditionForTesting(int32_t edition);
