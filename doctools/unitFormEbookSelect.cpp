/*
 * A small borderless dialog that lets the user choose between creating a PDF and creating an
 * e-book, and reports the choice in Result. The constructor builds a dark rounded panel with a
 * title and three bitmap buttons and routes every click through core::guarded. FormShow resets
 * Result to ctNothing on each show, so the caller reads Result after the window closes: ctPDF or
 * ctEbook from the two create buttons, and ctNothing from the quit button or any other way of
 * closing.
 */
#include "doctools/unitFormEbookSelect.h"
#include "common/u_Language.h"
#include "common/unitTools.h"
#include "doctools/unitWindowTitle.h"
#include "platform/art/ButtonArt.h"
#include "platform/core/Guard.h"

// Global instance; null until something assigns it.
TFormEbookSelect* FormEbookSelect = nullptr;

namespace {

// Creates a bitmap button under AParent at the given bounds and loads its state art from
// "ebookselect/" plus AName, sized to the width and height truncated to int.
TvxBitmapStateButton* MakeButton(ui::Object* AParent, const QString& AName, float X, float Y, float W, float H)
{
    auto* button = new TvxBitmapStateButton(AParent);
    button->setName(AName);
    button->setBounds(X, Y, W, H);
    art::loadButton(*button, QStringLiteral("ebookselect/") + AName, QSize(int(W), int(H)));
    return button;
}

}

TFormEbookSelect::TFormEbookSelect()
{
    setBorderStyle(ui::BorderStyle::None);
    // Without Language the caption is built from an empty string; the title label gets its text
    // only in FormCreate.
    setCaption(DocWindowTitle(Language ? Language->u_EBookUI().MsgDialogEbook : QString()));
    setShowInTaskbar(false);
    setClientSize(250, 125);
    centerOnScreen();
    scene().setTransparency(true);
    ui::Object* root = &scene().root();

    auto* back = new TvxRectangle(root);
    back->setAlign(ui::Align::Client);
    back->setFill(ui::Brush::solid(ui::Brush::colorFromText(QStringLiteral("#FF343434"))));
    back->setStroke(ui::Brush::none());
    back->setRadius(3, 3);

    lblTitle = new TvxText(back);
    lblTitle->setBounds(10, 4, 205, 22);
    lblTitle->setFill(ui::Brush::solid(Qt::white));
    lblTitle->setHorzTextAlign(ui::TextAlign::Leading);
    btnQuit = MakeButton(back, QStringLiteral("btnQuit"), 225, 5, 20, 18);
    btnQuit->setCursor(Qt::PointingHandCursor);
    btnCreatePDF = MakeButton(back, QStringLiteral("btnCreatePDF"), 20, 40, 96, 69);
    btnCreateEbook = MakeButton(back, QStringLiteral("btnCreateEbook"), 134, 40, 96, 69);

    btnQuit->OnClick = [this](ui::Object*) { core::guarded([this] { btnQuitClick(); }); };
    btnCreatePDF->OnClick = [this](ui::Object*) { core::guarded([this] { btnCreatePDFClick(); }); };
    btnCreateEbook->OnClick = [this](ui::Object*) { core::guarded([this] { btnCreateEbookClick(); }); };
    // FormCreate runs guarded like the clicks; FormShow runs unguarded.
    OnCreate = [this] { core::guarded([this] { FormCreate(); }); };
    OnShow = [this] { FormShow(); };
}

void TFormEbookSelect::FormCreate()
{
    if (!Language)
        return;
    lblTitle->setText(Language->u_EBookUI().MsgDialogEbook);
    const QString lang = Language->Language();
    // Only English gets the replacement faces, and only when WorkTool exists to load them; every
    // other language keeps the art loaded in the constructor.
    if (lang == QLatin1String("Korean") || lang != QLatin1String("English") || !WorkTool)
        return;
    // The English faces carry their own lettering.
    const auto load = [&](TvxBitmapStateButton* b, const char* kind) {
        // Resource names join the language, an N, O or D state prefix and the kind to fill the
        // normal, hot and down bitmaps; for example English and CREATEPDF give
        // "EnglishRES_PNG_N_CREATEPDF".
        WorkTool->LoadRes(lang + QStringLiteral("RES_PNG_N_") + QLatin1String(kind), b->bitmap());
        WorkTool->LoadRes(lang + QStringLiteral("RES_PNG_O_") + QLatin1String(kind), b->bitmapHot());
        WorkTool->LoadRes(lang + QStringLiteral("RES_PNG_D_") + QLatin1String(kind), b->bitmapDown());
    };
    load(btnCreatePDF, "CREATEPDF");
    load(btnCreateEbook, "CREATEVORNZOOM");
}

void TFormEbookSelect::FormShow()
{
    // Cleared on every show, so a choice from an earlier showing never carries into this one.
    Result = ctNothing;
}

void TFormEbookSelect::btnQuitClick()
{
    close();
}

void TFormEbookSelect::btnCreatePDFClick()
{
    Result = ctPDF;
    close();
}

void TFormEbookSelect::btnCreateEbookClick()
{
    Result = ctEbook;
    close();
}
