#include "platform/ui/FolderDialog.h"
#include "platform/ui/Form.h"
#include "platform/ui/detail/DialogStyle.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace ui {

namespace {

FolderDialog::Handler& folderHandler()
{
    static FolderDialog::Handler handler;
    return handler;
}

class FolderDialogWindow;
FolderDialogWindow* g_active = nullptr;

class FolderDialogWindow final : public QDialog, public FolderBrowser {
public:
    FolderDialogWindow(QWidget* parent, const FolderDialogOptions& options)
        : QDialog(parent)
        , m_options(options)
    {
        setObjectName(QStringLiteral("ui.folderDialog"));
        setWindowTitle(options.caption);
        detail::applyDialogStyle(*this);

        m_model.setReadOnly(true);
        // Hidden folders stay out of the way, as in a file manager.
        m_model.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
        m_model.setRootPath(QStringLiteral("/"));

        m_tree = new QTreeView(this);
        m_tree->setObjectName(QStringLiteral("folderTree"));
        m_tree->setModel(&m_model);
        for (int c = 1; c < m_model.columnCount(); ++c)
            m_tree->hideColumn(c);
        m_tree->setHeaderHidden(true);
        m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
        m_tree->setUniformRowHeights(true);
        m_tree->setSortingEnabled(true);
        m_tree->sortByColumn(0, Qt::AscendingOrder);
        m_tree->setMinimumSize(460, 340);

        // Read-only text that wraps anywhere, so that a long path is shown whole and can be copied.
        m_status = new QPlainTextEdit(this);
        m_status->setObjectName(QStringLiteral("folderStatus"));
        m_status->setReadOnly(true);
        m_status->setFrameShape(QFrame::NoFrame);
        m_status->setFocusPolicy(Qt::NoFocus);
        m_status->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_status->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_status->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_status->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; }"));
        m_status->setFixedHeight(m_status->fontMetrics().lineSpacing() * 3 + 10);

        m_ok = new QPushButton(tr("OK"), this);
        m_ok->setObjectName(QStringLiteral("ok"));
        m_ok->setDefault(true);
        m_cancel = new QPushButton(tr("Cancel"), this);
        m_cancel->setObjectName(QStringLiteral("cancel"));
        connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

        auto* row = new QHBoxLayout;
        if (!options.extraButton.isEmpty()) {
            m_extra = new QPushButton(options.extraButton, this);
            m_extra->setObjectName(QStringLiteral("extraButton"));
            connect(m_extra, &QPushButton::clicked, this, [this] { pressExtraButton(); });
            row->addWidget(m_extra);
        }
        row->addStretch(1);
        row->addWidget(m_ok);
        row->addWidget(m_cancel);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_tree, 1);
        layout->addWidget(m_status);
        layout->addLayout(row);

        // Folders are read in the background and sorted once read, which moves the rows: the
        // selection is brought into view again until the user takes over the tree.
        connect(&m_model, &QFileSystemModel::directoryLoaded, this, [this] { revealSelection(); });
        connect(&m_model, &QAbstractItemModel::layoutChanged, this, [this] { revealSelection(); });
        m_tree->installEventFilter(this);
        m_tree->viewport()->installEventFilter(this);
        connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) { selectionChanged(current); });

        const QString start = QFileInfo(options.initialFolder).isDir() ? options.initialFolder : QDir::homePath();
        selectionChanged({});
        select(start);
        m_tree->setFocus();
    }

    ~FolderDialogWindow() override
    {
        if (g_active == this)
            g_active = nullptr;
    }

    QString selected() const override { return m_selected; }

    void select(const QString& path) override
    {
        const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        const QModelIndex index = m_model.index(clean);
        if (!index.isValid())
            return;
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            m_tree->expand(up);
        m_tree->setCurrentIndex(index);
        m_reveal = true;
        revealSelection();
    }

    QString statusText() const override { return m_status->toPlainText(); }
    bool okEnabled() const override { return m_ok->isEnabled(); }

    void pressExtraButton() override
    {
        if (m_options.onExtraButton)
            m_options.onExtraButton(*this);
    }

    void pressOk() override { m_ok->click(); }
    void pressCancel() override { m_cancel->click(); }
    void focusTree() override { m_tree->setFocus(); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            m_reveal = false;
            break;
        default:
            break;
        }
        return QDialog::eventFilter(watched, e);
    }

    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        revealSelection();
    }

private:
    void revealSelection()
    {
        if (m_reveal && m_tree->currentIndex().isValid())
            m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter);
    }

    void selectionChanged(const QModelIndex& current)
    {
        m_selected = current.isValid() ? m_model.filePath(current) : QString();
        m_status->setPlainText(QDir::toNativeSeparators(m_selected));
        m_ok->setEnabled(!m_selected.isEmpty() && (!m_options.canConfirm || m_options.canConfirm(m_selected)));
    }

    FolderDialogOptions m_options;
    QFileSystemModel m_model;
    QTreeView* m_tree = nullptr;
    QPlainTextEdit* m_status = nullptr;
    QPushButton* m_extra = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_selected;
    bool m_reveal = false; // keep the selection in view while folders are still being read
};

}

QString FolderDialog::execute(Form* owner, const FolderDialogOptions& options)
{
    if (folderHandler())
        return folderHandler()(options);
    FolderDialogWindow dialog(owner ? owner->nativeWidget() : nullptr, options);
    FolderDialogWindow* outer = g_active;
    g_active = &dialog;
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    g_active = outer;
    return confirmed ? dialog.selected() : QString();
}

FolderBrowser* FolderDialog::active()
{
    return g_active;
}

void FolderDialog::setHandler(Handler handler)
{
    folderHandler() = std::move(handler);
}

}
