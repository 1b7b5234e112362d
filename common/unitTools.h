#pragma once
// Small services shared by the windows: the program folder and shutter sound, special
// folders, file lists, hexadecimal and colour texts, and PNG pictures kept by name.
#include "platform/gfx/Bitmap.h"

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace gfx {
class Canvas;
}
namespace ui {
class BitmapStateButton;
class ComboBox;
class Form;
class Object;
}

class TWorkTool {
public:
    TWorkTool();

    QString BinaryFolder; // the program folder, with a trailing "/"
    QString ShutterSound; // BinaryFolder + "Shutter.wav"
    ui::Form* ModalDialog = nullptr;

    // The desktop's font families, at most 32 characters of each name, sorted without regard to
    // case, as the combo box's items. Every device of this desktop has the same fonts, so
    // ACanvas does not narrow them.
    void vgMakeFontList(const gfx::Canvas* ACanvas, ui::ComboBox& AComboBox) const;
    // The largest width and, apart from it, the largest height among the monitors; (0, 0) without one.
    QSize GetMaxMonitorSize() const;
    static QSize MaxMonitorSize(const QList<QSize>& AMonitors);

    // The user's documents folder (XDG), trailing "/"; raises an error when unknown.
    QString GetMyDocuments() const;
    // The folder of the system's own programs, trailing "/".
    QString GetWindowsDir() const;
    // Where outside components are installed, trailing "/": $VORNVIEW_PROGRAM_FILES
    // when set, else the program folder.
    QString GetProgramFiles() const;

    // GetMyDocuments + "VornView_AF/".
    QString GetWorkPath() const;

    // The plain sub-folders of AFolder, by name: not hidden (a name starting with "."), not
    // read-only (no write permission for the owner), not a symbolic link.
    void GetFolderList(QStringList& AList, const QString& AFolder) const;
    // Names of the folder's entries (folders too) whose extension, with its dot, occurs in AExts
    // (".jpg.bmp" lists both kinds), without regard to case. A name without extension is never listed.
    void GetFileList(QStringList& AList, const QString& AFolder, const QString& AExts) const;
    // Files only (no folders), whose name must also contain ALike (case-sensitive); an empty
    // ALike matches nothing.
    void GetFileListLike(QStringList& AList, const QString& AFolder, const QString& ALike, const QString& AExts) const;

    // Folder operations without questions (see sys::DeletePath and its kin); false on failure.
    bool DirDelete(const QString& APath) const;
    bool DirCopy(const QString& APathFrom, const QString& APathTo) const;
    bool DirMove(const QString& APathFrom, const QString& APathTo) const;
    bool DirRename(const QString& APathFrom, const QString& APathTo) const;

    QString ByteToHex(uint8_t AValue) const;
    // The first two characters as hexadecimal digits; 0 when they are not two such digits.
    uint8_t HexToByte(const QString& AValue) const;
    uint8_t AlphaOf(const QString& AColor) const; // "#AARRGGBB"
    QString ColorWithAlpha(const QString& AColor, uint8_t AAlpha) const;

    // Loads the PNG picture kept under AName; raises gfx::ResourceError when there is none.
    void LoadRes(const QString& AName, gfx::Bitmap& ABitmap) const;

    // Frees the objects of the list's items when AFree, last first; then empties the list.
    template <class T>
    static void StringObjectListClear(QList<QPair<QString, T*>>& AList, bool AFree)
    {
        if (AFree)
            for (qsizetype i = AList.size() - 1; i >= 0; --i)
                delete std::exchange(AList[i].second, nullptr);
        AList.clear();
    }
    // Frees the items when AFree, last first. The list keeps its length; the freed places are empty.
    template <class T>
    static void ObjectListClear(std::vector<T*>& AList, bool AFree)
    {
        if (AFree)
            for (auto it = AList.rbegin(); it != AList.rend(); ++it)
                delete std::exchange(*it, nullptr);
    }
    // Takes the object's children out of it, first to last, and hands them to the caller.
    static std::vector<std::unique_ptr<ui::Object>> vgRemoveChildren(ui::Object* AObject);

    // A reversible scrambling of a text into hexadecimal digits (four for each UTF-16 unit) and
    // back. DecodeStr gives an empty text for anything EncodeStr cannot have made.
    static QString EncodeStr(const QString& AText, uint16_t AKey);
    static QString DecodeStr(const QString& AText, uint16_t AKey);

    // Adds the program to the programs the desktop starts at log-in, as "My App".
    bool RegisterToStartProgram() const;
    // The argument vector that asks the system to power off or restart: at once, or after
    // ATimeOut seconds (in whole minutes, rounded up); AForceClose overrides programs that hold
    // the shut-down off, which only an immediate shut-down can do.
    static QStringList ShutdownCommand(uint32_t ATimeOut, bool AForceClose, bool AReboot);
    // Asks the system through ShutdownCommand; false when it refused or could not be asked.
    bool ShutdownComputer(uint32_t ATimeOut, bool AForceClose, bool AReboot) const;

    // The button's down picture: its hot picture one pixel to the right and down.
    static void ConvertDownBmp(ui::BitmapStateButton& AButton);

    // Floating-point exceptions: none trapped, and back to those trapped before.
    void Disable8087();
    void Enable8087();

    // What the primary screen shows now; the tool keeps the picture.
    const gfx::Bitmap& DesktopScreenShot();

private:
    uint16_t FSaved8087CW = 0;
    gfx::Bitmap FScreenShot;
};

extern std::unique_ptr<TWorkTool> WorkTool;

// Unit start and end, called by the program's start-up in unit order.
void unitTools_Initialization();
void unitTools_Finalization();
