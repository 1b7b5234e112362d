/*
 * Builds a borderless, always-on-top 632 x 85 busy message: a black rounded panel holding wrapped
 * white text and a spinning indicator. OpenMsg shows it and lets it paint at once. Showing starts
 * the indicator, and hiding or closing stops it.
 */
#include "doctools/unitDlgWaitFor.h"
#include "doctools/unitWindowTitle.h"
#include "platform/core/Application.h"

TDlgWaitFor* DlgWaitFor = nullptr;

TDlgWaitFor::TDlgWaitFor()
{
    setBorderStyle(ui::BorderStyle::None);
    setCaption(DocWindowTitle(QString()));
    setStayOnTop(true);
    setShowInTaskbar(false);
    setClientSize(632, 85);
    centerOnScreen();
    scene().setTransparency(true);
    ui::Object* root = &scene().root();

    auto* rect = new TvxRectangle(root);
    rect->setAlign(ui::Align::Client);
    rect->setFill(ui::Brush::solid(Qt::black));
    rect->setStroke(ui::Brush::solid(Qt::white));
    rect->setStrokeThickness(3);
    rect->setRadius(5, 5);

    aniIndicator = new ui::ActivityIndicator(rect);
    // The indicator sits 632 - 70 = 562 from the left, so its 45-pixel width ends 25 pixels short
    // of the right edge.
    aniIndicator->setBounds(632 - 70, 20, 45, 45);
    txtMsg = new TvxText(rect);
    // The text runs from 20 to 552, leaving 10 pixels before the indicator.
    txtMsg->setBounds(20, 10, 632 - 100, 65);
    txtMsg->setFill(ui::Brush::solid(Qt::white));
    ui::Font f = txtMsg->font();
    f.size = 12;
    txtMsg->setFont(f);
    txtMsg->setWordWrap(true);
    txtMsg->setHorzTextAlign(ui::TextAlign::Leading);

    OnShow = [this] { FormShow(); };
    OnClose = [this](ui::CloseAction&) { FormClose(); };
    OnHide = [this] { FormClose(); };
}

void TDlgWaitFor::OpenMsg(const QString& AMsg)
{
    txtMsg->setText(AMsg);
    show();
    // Paints the window before the caller's long job keeps the event loop busy.
    core::Application::processMessages();
}

void TDlgWaitFor::FormShow()
{
    if (!aniIndicator->animating())
        aniIndicator->setAnimating(true);
}

void TDlgWaitFor::FormClose()
{
    if (aniIndicator->animating())
        aniIndicator->setAnimating(false);
}
