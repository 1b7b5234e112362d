/*
 * Holds the program-wide edition code and the OCR tables. The build's edition lives in a private
 * variable that only the setters here change; the testing setter goes through the same path.
 */
#include "common/ProgramCodes.h"

int32_t ProgramEdition = 0;

const std::array<QString, 3> OCRFileExts = { QStringLiteral(".rtf"), QStringLiteral(".pdf"), QStringLiteral(".txt") };
const std::array<int32_t, 2> OCRLanguageCodes = { 48, 0 };

namespace {

// Read and written only through the functions below.
int32_t g_startEdition = 0;

}

void SetProgramEditionOfBuild(int32_t edition)
{
    g_startEdition = edition;
}

int32_t ProgramEditionOfBuild()
{
    return g_startEdition;
}

void SetProgramEditionForTesting(int32_t edition)
{
    SetProgramEditionOfBuild(edition);
}
