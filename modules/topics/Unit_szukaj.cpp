/*
 * A small tool window that passes the typed text to the topic module on the active page. The page
 * is asked for through callbacks at each use, so a search goes to the page open at that moment. On
 * pages without a module the window hides but keeps its text and its search; only closing it ends
 * the search in both modules and makes the next opening start empty.
 */
#include "Unit_szukaj.h"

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

QPoint SearchWindowPlace(int buttonRight, int bannerTop, QSize window, const QRect &workArea)
{
    // buttonRight is the button's last pixel, hence the 1: for 900 and a width of 345, left is 556
    // and the window's last pixel is 900 too.
    int left = buttonRight + 1 - window.width();
    if (left + window.width() > workArea.right() + 1)
        left = workArea.right() + 1 - window.width();
    // Checked last, so in an area that is too narrow the left edge stays visible; the top edge is
    // treated likewise.
    if (left < workArea.left())
        left = workArea.left();
    int top = bannerTop + 40;
    if (top + window.height() > workArea.bottom() + 1)
        top = workArea.bottom() + 1 - window.height();
    if (top < workArea.top())
        top = workArea.top();
    return QPoint(left, top);
}

TForm_Szukaj::TForm_Szukaj(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("TForm_Szukaj"));
    setWindowTitle(tr("Szukaj"));
    setFixedSize(345, 89);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    Label1 = new QLabel(tr("Moduł:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Label2 = new QLabel(tr("Tekst:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(273);
    btnSzukaj = new QPushButton(tr("Szukaj"), this);
    btnSzukaj->setObjectName(QStringLiteral("btnSzukaj"));
    btnSzukaj->setFixedSize(75, 25);
    btnSzukaj->setAutoDefault(false);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit1, 1, 1);
    grid->addWidget(btnSzukaj, 2, 1, Qt::AlignRight);

    aSzukaj = new QAction(tr("Szukaj"), this);
    aSzukaj->setObjectName(QStringLiteral("aSzukaj"));
    // Return and the keypad's Enter are different keys in Qt, so both are listed.
    aSzukaj->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    aSzukaj->setShortcutContext(Qt::WindowShortcut);
    aSzukaj->setEnabled(false);
    addAction(aSzukaj);
    aZamknij = new QAction(this);
    aZamknij->setObjectName(QStringLiteral("aZamknij"));
    aZamknij->setShortcut(QKeySequence(Qt::Key_Escape));
    aZamknij->setShortcutContext(Qt::WindowShortcut);
    addAction(aZamknij);

    connect(Edit1, &QLineEdit::textChanged, this, &TForm_Szukaj::Edit1Change);
    connect(btnSzukaj, &QPushButton::clicked, aSzukaj, &QAction::trigger);
    connect(aSzukaj, &QAction::triggered, this, &TForm_Szukaj::aSzukajExecute);
    connect(aSzukaj, &QAction::enabledChanged, btnSzukaj, &QPushButton::setEnabled);
    connect(aZamknij, &QAction::triggered, this, &TForm_Szukaj::aZamknijExecute);
    // The action was disabled before the connection above was made, so its signal never reached
    // the button, which must be disabled here.
    btnSzukaj->setEnabled(false);
}

void TForm_Szukaj::PlaceUnderButton(const QWidget *searchButton, const QWidget *banner)
{
    QRect area(0, 0, 1024, 768);
    // The 1024 x 768 area serves only when the button has no screen.
    if (QScreen *screen = searchButton->screen())
        area = screen->availableGeometry();
    const int buttonRight = searchButton->mapToGlobal(QPoint(searchButton->width() - 1, 0)).x();
    const int bannerTop = banner->mapToGlobal(QPoint(0, 0)).y();
    // The frame goes where the window's outer edges should be.
    const QSize frame = frameGeometry().size().expandedTo(size());
    move(SearchWindowPlace(buttonRight, bannerTop, frame, area));
}

// Null on other pages, without the activePage callback, or when the page's module has not been
// set; callers must check.
TopicModule *TForm_Szukaj::activeModule() const
{
    const QString page = activePage ? activePage() : QString();
    if (page == QLatin1String("tsRozwiazania"))
        return definitions;
    if (page == QLatin1String("tsWskazowki"))
        return tips;
    return nullptr;
}

void TForm_Szukaj::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // searchOpen stays true while a page without search hides the window, so coming back keeps the
    // text; after a close it is cleared.
    if (!searchOpen)
        Edit1->clear();
    searchOpen = true;
    ModuleChanged();
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Shows or hides the window to suit the page, and shows a hidden one whatever searchOpen says.
void TForm_Szukaj::ModuleChanged()
{
    Label3->setText(activePageCaption ? activePageCaption() : QString());
    setVisible(activeModule() != nullptr);
}

void TForm_Szukaj::Edit1Change()
{
    // At least three characters, spaces included: "ab" leaves the search disabled, "abc" enables
    // it and, through the action, the button.
    aSzukaj->setEnabled(Edit1->text().size() > 2);
}

void TForm_Szukaj::aSzukajExecute()
{
    // Needed for direct calls; a disabled action is not triggered by its shortcut or by the
    // button.
    if (!aSzukaj->isEnabled())
        return;
    if (TopicModule *module = activeModule())
        module->Search(Edit1->text());
    else
        m_context.seams.messages->showMessage(tr("Zakładka bez wyszukiwania."));
}

void TForm_Szukaj::aZamknijExecute()
{
    // Goes through closeEvent, so Escape ends the search just as the title bar's button does.
    close();
}

void TForm_Szukaj::closeEvent(QCloseEvent *event)
{
    // Both modules, not just the active one, as the page may have changed since the search began.
    for (TopicModule *module : {definitions, tips}) {
        if (module)
            module->EndSearch();
    }
    searchOpen = false;
    QWidget::closeEvent(event);
}

// Passes the slide on to the active page's module; without one the call does nothing.
void TForm_Szukaj::TrackSlide(int presentationId, int slideNumber)
{
    if (TopicModule *module = activeModule())
        module->TrackSlide(presentationId, slideNumber);
}

} // namespace kolva
