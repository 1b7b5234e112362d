/*
 * A modal folder picker built on Qt widgets: a tree over a QFileSystemModel rooted at "/", sorted
 * through a natural-order proxy, a text box under it that shows the selected path and accepts a
 * typed one, and OK, Cancel and an optional extra button. execute either hands the options to an
 * installed handler or runs the real dialog, keeping it in g_active while it runs so that active()
 * can return it as a FolderBrowser. The tree's current index sets m_selected, the status text and
 * whether OK is enabled. OK, and Enter in the text box, first go to a typed path and accept only
 * when a folder is selected and allowed.
 */
#include "platform/ui/FolderDialog.h"
#include "platform/core/Texts.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/detail/DialogStyle.h"

#include <QDialog>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace ui {

namespace {

// A function-local static, so the handler exists on first use whatever the order of static
// initialisation.
FolderDialog::Handler& folderHandler()
{
    static FolderDialog::Handler handler;
    return handler;
}

class FolderDialogWindow;
// The innermost running dialog; nested execute calls save and restore the outer one.
FolderDialogWindow* g_active = nullptr;

// Folders by name as a file manager orders them ("Week 2" before "Week 10"). The file-system model
// sorts only what it read in one go; a folder that comes later (one just made) would go last.
class FolderOrder final : public QSortFilterProxyModel {
public:
    FolderOrder()
    {
        m_collator.setNumericMode(true);
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        // With a dynamic sort, rows that the model adds later are placed in order as they arrive.
        setDynamicSortFilter(true);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const QString a = left.data().toString(), b = right.data().toString();
        const int order = m_collator.compare(a, b);
        // Names the collator calls equal, such as names differing only in case, fall back to plain
        // string order, so two distinct names never compare equal.
        return order != 0 ? order < 0 : a < b;
    }

private:
    QCollator m_collator;
};

class FolderDialogWindow final : public QDialog, public FolderBrowser {
public:
    FolderDialogWindow(QWidget* parent, const FolderDialogOptions& options)
        : QDialog(parent)
        , m_options(options)
    {
        setObjectName(QStringLiteral("ui.folderDialog"));
        setWindowTitle(options.caption);
        detail::applyDialogStyle(*this);

        // Read-only, so the tree cannot rename or move folders.
        m_model.setReadOnly(true);
        // Hidden folders stay out of the way, as in a file manager.
        m_model.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
        m_model.setRootPath(QStringLiteral("/"));

        m_tree = new QTreeView(this);
        m_tree->setObjectName(QStringLiteral("folderTree"));
        m_order.setSourceModel(&m_model);
        m_tree->setModel(&m_order);
        // Only the name column stays; size, type and date are hidden.
        for (int c = 1; c < m_model.columnCount(); ++c)
            m_tree->hideColumn(c);
        m_tree->setHeaderHidden(true);
        m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
        m_tree->setUniformRowHeights(true);
        m_tree->setSortingEnabled(true);
        m_tree->sortByColumn(0, Qt::AscendingOrder);
        m_tree->setMinimumSize(460, 340);

        // The selected path, wrapped anywhere so that a long one is shown whole; a path typed
        // here is gone to with Enter or OK.
        m_status = new QPlainTextEdit(this);
        m_status->setObjectName(QStringLiteral("folderStatus"));
        m_status->setTabChangesFocus(true);
        m_status->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_status->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_status->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Three text lines high, plus 12 pixels.
        m_status->setFixedHeight(m_status->fontMetrics().lineSpacing() * 3 + 12);
        // Lets eventFilter handle Enter in the text box.
        m_status->installEventFilter(this);

        m_ok = new QPushButton(core::text(core::Text::ButtonOk), this);
        m_ok->setObjectName(QStringLiteral("ok"));
        m_ok->setDefault(true);
        m_cancel = new QPushButton(core::text(core::Text::ButtonCancel), this);
        m_cancel->setObjectName(QStringLiteral("cancel"));
        connect(m_ok, &QPushButton::clicked, this, [this] { confirm(); });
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
        connect(&m_order, &QAbstractItemModel::layoutChanged, this, [this] { revealSelection(); });
        connect(&m_order, &QAbstractItemModel::rowsInserted, this, [this] { revealSelection(); });
        m_tree->installEventFilter(this);
        m_tree->viewport()->installEventFilter(this);
        connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) { selectionChanged(current); });

        // An empty, missing or non-folder initial path falls back to the home folder.
        const QString start = QFileInfo(options.initialFolder).isDir() ? options.initialFolder : QDir::homePath();
        // Starts from an empty selection, so the status is blank and OK disabled until a folder is
        // actually selected.
        selectionChanged({});
        select(start);
        m_tree->setFocus();
    }

    ~FolderDialogWindow() override
    {
        // Cleared only while it still points here, so a dialog that has already been replaced
        // leaves the newer one in place.
        if (g_active == this)
            g_active = nullptr;
    }

    QString selected() const override { return m_selected; }

    void select(const QString& path) override
    {
        // Relative paths resolve against the current folder, and ".." and doubled separators are
        // folded, so the path has the form the model indexes.
        const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        const QModelIndex index = m_order.mapFromSource(m_model.index(clean));
        // A path the model has no index for leaves the selection unchanged.
        if (!index.isValid())
            return;
        // Every ancestor is expanded, or the row would stay hidden inside a collapsed folder.
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            m_tree->expand(up);
        m_tree->setCurrentIndex(index);
        // Keeps the selection centred until the user acts on the tree.
        m_reveal = true;
        revealSelection();
    }

    QString statusText() const override { return m_status->toPlainText(); }
    bool okEnabled() const override { return m_ok->isEnabled(); }

    void pressExtraButton() override
    {
        // With no callback set, the button does nothing.
        if (m_options.onExtraButton)
            m_options.onExtraButton(*this);
    }

    void pressOk() override { m_ok->click(); }
    void pressCancel() override { m_cancel->click(); }
    void focusTree() override { m_tree->setFocus(); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Enter in the text box is consumed here, so no line break is typed and the default button
        // is not also pressed.
        if (watched == m_status && e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (goToTypedPath())
                    confirm();
                return true;
            }
            return QDialog::eventFilter(watched, e);
        }
        // A press, key or wheel on a watched widget hands the scrolling to the user.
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
        // Centres the selection once the dialog is laid out and shown.
        revealSelection();
    }

private:
    // The folder the typed text names: "~" is the home folder, a relative path goes from the selection.
    QString typedPath() const
    {
        QString text = m_status->toPlainText();
        // Line breaks are dropped, since the box only wraps the path for display.
        text.remove(QLatin1Char('\n'));
        text = text.trimmed();
        if (text.isEmpty())
            return {};
        // Only "~" and "~/..." are expanded: "~/Music" becomes the home path followed by "/Music".
        if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
            text = QDir::homePath() + text.mid(1);
        const QString from = m_selected.isEmpty() ? QDir::homePath() : m_selected;
        // Example: with "/home/a" selected, "../b" gives "/home/b"; an absolute path ignores the
        // selection.
        return QDir::cleanPath(QDir(from).absoluteFilePath(QDir::fromNativeSeparators(text)));
    }

    // Selects the folder typed under the tree; false when the text names none (the user is told).
    bool goToTypedPath()
    {
        const QString path = typedPath();
        // Empty or unchanged text just confirms the current selection, which succeeds only when
        // something is selected.
        if (path.isEmpty() || path == m_selected)
            return !m_selected.isEmpty();
        if (!QFileInfo(path).isDir()) {
            MessageBox::warning(core::text(core::Text::FolderNotThere, { QDir::toNativeSeparators(path) }), windowTitle());
            m_status->setFocus();
            return false;
        }
        select(path);
        // When select finds no index for the path, the selection stays as it was and this returns
        // false.
        return m_selected == path;
    }

    // OK: the folder typed under the tree first, when the text was changed.
    void confirm()
    {
        // OK may still be disabled, by canConfirm, for the folder just gone to.
        if (goToTypedPath() && m_ok->isEnabled())
            accept();
    }

    void revealSelection()
    {
        // Runs after each load, re-sort and row insert; it centres the current row only while
        // m_reveal holds.
        if (m_reveal && m_tree->currentIndex().isValid())
            m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter);
    }

    void selectionChanged(const QModelIndex& current)
    {
        // The proxy index is mapped back to the model to get the path.
        m_selected = current.isValid() ? m_model.filePath(m_order.mapToSource(current)) : QString();
        m_status->setPlainText(QDir::toNativeSeparators(m_selected));
        // OK needs a selection and, when canConfirm is set, its approval.
        m_ok->setEnabled(!m_selected.isEmpty() && (!m_options.canConfirm || m_options.canConfirm(m_selected)));
    }

    FolderDialogOptions m_options;
    QFileSystemModel m_model;
    FolderOrder m_order;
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
    // An installed handler answers without a window, and active() does not change.
    if (folderHandler())
        return folderHandler()(options);
    // Parented to the owner's native widget so that the dialog stays over that window.
    FolderDialogWindow dialog(owner ? owner->nativeWidget() : nullptr, options);
    // Saves an outer running dialog so it is active again when this one ends.
    FolderDialogWindow* outer = g_active;
    g_active = &dialog;
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    g_active = outer;
    // A cancelled or closed dialog yields an empty path.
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
