#pragma once
// Small services shared by the windows: the program folder and shutter sound, special
// folders, file lists, hexadecimal and colour texts, and PNG pictures kept by name.
#include "platform/gfx/Bitmap.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TWorkTool {
public:
    TWorkTool();

    QString BinaryFolder; // the program folder, with a trailing "/"
    QString ShutterSound; // BinaryFolder + "Shutter.wav"

    // The user's documents folder (XDG), trailing "/"; raises an error when unknown.
    QString GetMyDocuments() const;
    // The folder of the system's own programs, trailing "/".
    QString GetWindowsDir() const;
    // Where outside components are installed, trailing "/": $VORNVIEW_PROGRAM_FILES
    // when set, else the program folder.
    QString GetProgramFiles() const;

    // Names of the folder's entries whose extension is one of AExts (for example
    // ".jpg.bmp"), compared without regard to case and as whole extensions.
    void GetFileList(QStringList& AList, const QString& AFolder, const QString& AExts) const;
    // Files only (no folders), whose name must also contain ALike (case-sensitive); an empty
    // ALike matches nothing.
    void GetFileListLike(QStringList& AList, const QString& AFolder, const QString& ALike, const QString& AExts) const;

    QString ByteToHex(uint8_t AValue) const;
    // The first two characters as hexadecimal digits; 0 when they are not two such digits.
    uint8_t HexToByte(const QString& AValue) const;
    uint8_t AlphaOf(const QString& AColor) const; // "#AARRGGBB"
    QString ColorWithAlpha(const QString& AColor, uint8_t AAlpha) const;

    // Loads the PNG picture kept under AName; raises gfx::ResourceError when there is none.
    void LoadRes(const QString& AName, gfx::Bitmap& ABitmap) const;
};

extern std::unique_ptr<TWorkTool> WorkTool;

// Unit start and end, called by the program's start-up in unit order.
void unitTools_Initialization();
void unitTools_Finalization();
