#pragma once
// A message with a busy indicator, shown while a long outside job runs.
#include "platform/ui/Aliases.h"
#include "platform/ui/Form.h"

class TDlgWaitFor : public ui::Form {
public:
    TDlgWaitFor();

    void OpenMsg(const QString& AMsg);
    void FormShow();
    void FormClose();

    TvxText* txtMsg = nullptr;
    ui::ActivityIndicator* aniIndicator = nullptr;
};

extern TDlgWaitFor* DlgWaitFor;
