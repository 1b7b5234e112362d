#pragma once
// The folder of a canvas's temporary page files and the names of the files in it.
//
// A canvas deletes only the page files it named itself: canvases that share a folder (two
// instances of the program pointed at one folder, or several canvases in one program) never
// delete each other's pages, and a folder chosen by the user keeps whatever else it holds.
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TKAVRIPageFolder {
public:
    TKAVRIPageFolder() = default;
    explicit TKAVRIPageFolder(const QString& APath) { SetPath(APath); }
    // The pages it named go with it, so no page file outlives its canvas.
    ~TKAVRIPageFolder() { DeletePages(); }
    TKAVRIPageFolder(const TKAVRIPageFolder&) = delete;
    TKAVRIPageFolder& operator=(const TKAVRIPageFolder&) = delete;

    // The folder's path with a trailing "/"; empty until set.
    QString Path() const { return FPath; }
    // Takes the folder. The page files this object named in it earlier are deleted; nothing else
    // in it is touched. The folder itself is made by the first page written into it.
    void SetPath(const QString& AValue);

    // The next page file name: the folder, then "%d_%d.OBT" from the tick count (as a signed
    // 32-bit number) and APageCount. A name whose file exists, or that was handed out before,
    // is passed over by counting the tick on, so no page is ever written over another.
    QString MakePageName(int32_t APageCount);

    // Deletes every page file this object named except those in AKeep, then each folder it
    // named files in when nothing else is left there.
    void DeletePages(const QStringList& AKeep = {});

    // True for a file name this object handed out (and has not deleted since).
    bool Owns(const QString& AFileName) const;

    // Where the tick count comes from; tests pin it.
    std::function<uint32_t()> TickCount;

private:
    QString FPath;
    QSet<QString> FNamed;
};

// The default folder of a canvas's page files: "temp/" in this program instance's own working
// folder, which the program removes when it ends.
QString KAVRIDefaultPagePath();
