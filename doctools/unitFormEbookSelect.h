/*
 * Declares the e-book choice dialog, its result codes and the global instance; Result holds the
 * code the last click set, or ctNothing when the window closed without a choice.
 */
#pragma once
// The choice between a PDF document and the outside e-book program.
#include "platform/ui/Aliases.h"
#include "platform/ui/Form.h"

enum _TEbookCreateType { ctNothing = 0, ctPDF = 1, ctEbook = 2 };

class TFormEbookSelect : public ui::Form {
public:
    TFormEbookSelect();

    void FormCreate();
    void FormShow();
    void btnQuitClick();
    void btnCreatePDFClick();
    void btnCreateEbookClick();

    _TEbookCreateType Result = ctNothing;
    TvxText* lblTitle = nullptr;
    TvxBitmapStateButton* btnQuit = nullptr;
    TvxBitmapStateButton* btnCreatePDF = nullptr;
    TvxBitmapStateButton* btnCreateEbook = nullptr;
};

extern TFormEbookSelect* FormEbookSelect;
