/*
 * Runs a small tool window that hands the typed text to the topic module of the active tab. The
 * text's length switches the search action on and off, and the button and the Return and Enter
 * keys all go through that action. The module is looked up by page name at each use, so the owner
 * has to set the page callbacks and module pointers beforehand. Hiding the window leaves the
 * search open, while closing it ends the search in both modules.
 */
#include "modulesearchwindow.h"

#include "appcontext.h"
#include "topicmodule.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace kolva {

// QRect's right and bottom are the last pixels inside, hence each + 1. The left and top limits are
// applied last, so a window larger than the work area keeps its top left corner inside and
// overhangs at the far side.
QPoint searchWindowPlace(int buttonRight, int bannerTop, QSize window, const QRect &workArea)
{
    // buttonRight is the button's own last pixel: 999 and a 345 pixel wide window give 655, so the
    // window covers 655 to 999.
    int left = buttonRight + 1 - window.width();
    if (left + window.width() > workArea.right() + 1)
        left = workArea.right() + 1 - window.width();
    if (left < workArea.left())
        left = workArea.left();
    int top = bannerTop + 40;
    if (top + window.height() > workArea.bottom() + 1)
        top = workArea.bottom() + 1 - window.height();
    if (top < workArea.top())
        top = workArea.top();
    return QPoint(left, top);
}

ModuleSearchWindow::ModuleSearchWindow(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("ModuleSearchWindow"));
    setWindowTitle(tr("Szukaj"));
    setFixedSize(345, 89);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    moduleLabel = new QLabel(tr("Moduł:"), this);
    moduleLabel->setObjectName(QStringLiteral("moduleLabel"));
    moduleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    moduleName = new QLabel(this);
    moduleName->setObjectName(QStringLiteral("moduleName"));
    QFont bold = moduleName->font();
    bold.setBold(true);
    moduleName->setFont(bold);
    textLabel = new QLabel(tr("Tekst:"), this);
    textLabel->setObjectName(QStringLiteral("textLabel"));
    textLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    textEdit = new QLineEdit(this);
    textEdit->setAccessibleName(tr("Tekst"));
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setFixedWidth(273);
    searchButton = new QPushButton(tr("Szukaj"), this);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setFixedSize(75, 25);
    searchButton->setAutoDefault(false);
    grid->addWidget(moduleLabel, 0, 0);
    grid->addWidget(moduleName, 0, 1);
    grid->addWidget(textLabel, 1, 0);
    grid->addWidget(textEdit, 1, 1);
    grid->addWidget(searchButton, 2, 1, Qt::AlignRight);

    searchAction = new QAction(tr("Szukaj"), this);
    searchAction->setObjectName(QStringLiteral("searchAction"));
    searchAction->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    searchAction->setShortcutContext(Qt::WindowShortcut);
    searchAction->setEnabled(false);
    addAction(searchAction);
    closeAction = new QAction(this);
    closeAction->setObjectName(QStringLiteral("closeAction"));
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    closeAction->setShortcutContext(Qt::WindowShortcut);
    addAction(closeAction);

    connect(textEdit, &QLineEdit::textChanged, this, &ModuleSearchWindow::textChanged);
    connect(searchButton, &QPushButton::clicked, searchAction, &QAction::trigger);
    connect(searchAction, &QAction::triggered, this, &ModuleSearchWindow::search);
    connect(searchAction, &QAction::enabledChanged, searchButton, &QPushButton::setEnabled);
    connect(closeAction, &QAction::triggered, this, &ModuleSearchWindow::closeSearch);
    // The action was disabled before the connection above existed, so the button missed that
    // change and is set here.
    searchButton->setEnabled(false);
}

void ModuleSearchWindow::placeUnderButton(const QWidget *anchorButton, const QWidget *banner)
{
    QRect area(0, 0, 1024, 768);
    if (QScreen *screen = anchorButton->screen())
        area = screen->availableGeometry();
    const int buttonRight = anchorButton->mapToGlobal(QPoint(anchorButton->width() - 1, 0)).x();
    const int bannerTop = banner->mapToGlobal(QPoint(0, 0)).y();
    // The frame goes where the window's outer edges should be.
    const QSize frame = frameGeometry().size().expandedTo(size());
    move(searchWindowPlace(buttonRight, bannerTop, frame, area));
}

// An unset callback counts as an empty page name, and so as a tab without a module.
TopicModule *ModuleSearchWindow::activeModule() const
{
    const QString page = activePage ? activePage() : QString();
    if (page == QLatin1String("definitionsTab"))
        return definitions;
    if (page == QLatin1String("tipsTab"))
        return tips;
    return nullptr;
}

void ModuleSearchWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window hidden by a tab change comes back with its text; a newly opened search starts
    // empty.
    if (!searchOpen)
        textEdit->clear();
    searchOpen = true;
    moduleChanged();
    textEdit->setFocus(Qt::OtherFocusReason);
}

// Makes the window visible on a searchable tab even when no search is open, so a caller that only
// follows tab changes must look at searchOpen first.
void ModuleSearchWindow::moduleChanged()
{
    moduleName->setText(activePageCaption ? activePageCaption() : QString());
    setVisible(activeModule() != nullptr);
}

void ModuleSearchWindow::textChanged()
{
    // Three characters are the least: "ab" leaves the action off, "abc" turns it on. Spaces count
    // too.
    searchAction->setEnabled(textEdit->text().size() > 2);
}

void ModuleSearchWindow::search()
{
    // For direct calls; a disabled action does not trigger by itself.
    if (!searchAction->isEnabled())
        return;
    if (TopicModule *module = activeModule())
        module->search(textEdit->text());
    else
        m_context.seams.messages->showMessage(tr("Zakładka bez wyszukiwania."));
}

// Closing, unlike hiding, runs closeEvent, which ends the search.
void ModuleSearchWindow::closeSearch()
{
    close();
}

void ModuleSearchWindow::closeEvent(QCloseEvent *event)
{
    // Both are told, since the tab may have changed between searches.
    for (TopicModule *module : {definitions, tips}) {
        if (module)
            module->endSearch();
    }
    searchOpen = false;
    QWidget::closeEvent(event);
}

void ModuleSearchWindow::trackSlide(int presentationId, int slideNumber)
{
    if (TopicModule *module = activeModule())
        module->trackSlide(presentationId, slideNumber);
}

} // namespace kolva
