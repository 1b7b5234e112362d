#pragma once
// Text files of the speech window.
#include <QString>

enum class TTTSTextResult { Ok, Missing, TooLarge, Unreadable, Undecodable };

// Larger files are refused rather than read into memory whole.
constexpr qint64 TTSTextFileLimit = 4 * 1024 * 1024;

// UTF-8, or UTF-16 by its byte-order mark (a UTF-8 mark is dropped); anything else is read in the
// Korean legacy code page (CP949).
TTTSTextResult LoadTTSText(const QString& AFileName, QString& AText);
// UTF-8, replacing the file as a whole; false when it could not be written.
bool SaveTTSText(const QString& AFileName, const QString& AText);
