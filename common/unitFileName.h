#pragma once
#include <QByteArray>
#include <QString>

// Files named by the time of their making: a second picture within the same second goes beside
// the first as "<base>_2<ext>", "<base>_3<ext>"..., never over it. Each name is taken and the
// file made in one step, so that two writers at once (a series and a single still, or two copies
// of the program saving into one folder) never get the same name.

// The n-th name of AName's series: AName itself for 1, else "<base>_<n><ext>" beside it.
QString SeriesFileName(const QString& AName, int AIndex);

// Writes ABytes whole as a new file under the first free name of AName's series. The name
// written, or empty (nothing written) with AWhy.
QString WriteNewFile(const QString& AName, const QByteArray& ABytes, QString* AWhy = nullptr);

// Creates an empty new file under the first free name of AName's series, for a writer that fills
// it itself (a recording). The name made, or empty with AWhy.
QString CreateNewFile(const QString& AName, QString* AWhy = nullptr);

// Gives the finished file AFrom (in AName's folder) the first free name of AName's series. The
// name it now has, or empty (AFrom left as it was) with AWhy.
QString MoveToNewFile(const QString& AFrom, const QString& AName, QString* AWhy = nullptr);
