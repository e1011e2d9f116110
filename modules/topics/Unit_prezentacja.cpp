/*
 * Shows one presentation in a window of its own, with a film strip of thumbnails under the slide.
 * The strip and the slide frame share one slide query: clicks, keys and buttons move its current
 * row, and the frame's slideChanged callback runs SlideChanged, which updates the buttons, the
 * strip and the focus timer. The placement and strip arithmetic sits in free functions that touch
 * no widget. OpenInWindow depends on its order: place and show the window, start the frame once,
 * load the slides, then read their names and lay out the strip from their number.
 */
#include "Unit_prezentacja.h"

#include "Unit_prezent.h"
#include "appcontext.h"
#include "contentqueries.h"
#include "fbdatabase.h"
#include "pagebrowser.h"
#include "shell.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace kolva {

QRect PlacePresentationWindow(QSize outer, QSize frame, int toolBarHeight, int stripHeight, QRect mainWindow,
                              QRect workArea)
{
    // Worked out as if the work area began at the screen's corner, then moved to where it is (a panel on the left
    // or at the top of the desktop shifts it).
    mainWindow.translate(-workArea.topLeft());
    int width = outer.width() - frame.width() + 800;
    // The limit applies only past 50 pixels of excess: in an area 1024 wide, a width of 1074 stays
    // and 1075 becomes 974.
    if (width > workArea.width() + 50)
        width = workArea.width() - 50;
    int height = outer.height() - frame.height() - toolBarHeight + stripHeight + 600;
    if (height > workArea.height() + 50)
        height = workArea.height() - 50;
    // With the main window at 300 and 500 wide, left is 800; a window 816 wide would pass 1024, so
    // it moves back to 208.
    int left = mainWindow.left() + mainWindow.width();
    if (left + width > workArea.width())
        left = workArea.width() - width;
    // Checked after the right edge, so a window wider than the area keeps its left edge, and not
    // its right one, on the screen.
    if (left < 0)
        left = 0;
    int top = mainWindow.top() + 24;
    if (top + height > workArea.height())
        top = workArea.height() - height;
    // The top limit also comes last and wins over the bottom one: a very tall window still starts
    // 20 pixels down.
    if (top < 20)
        top = 20;
    return QRect(left, top, width, height).translated(workArea.topLeft());
}

namespace strip {

int Columns(int slideCount)
{
    return std::clamp(slideCount, 0, kMaxColumns);
}

// Width of the empty band on each side that centres the buttons and thumbnails; 0 when they need
// more room than there is. Halving drops an odd pixel.
int Spacer(int stripWidth, int columns)
{
    return std::max(0, (stripWidth - kLeftButtons - kRightButtons - columns * kThumbnailWidth) / 2);
}

// Whole pixels only: a grid 500 wide with 6 columns gives panels of 83 and leaves 2 pixels unused
// at the right. Zero columns count as one, which avoids a division by zero.
int PanelWidth(int gridWidth, int columns)
{
    return std::max(0, gridWidth) / std::max(1, columns);
}

// Scrolls as little as possible to bring the current row into view; rows count from 0. With 10
// slides, 4 columns and a first row of 2, rows 2 to 5 change nothing, row 6 gives 3 and row 1
// gives 1.
int FirstRow(int current, int count, int columns, int previousFirst)
{
    // Without this return an empty table would give the clamp below an upper bound of -1, under
    // its lower bound of 0.
    if (count <= 0 || columns <= 0)
        return 0;
    current = std::clamp(current, 0, count - 1);
    int first = previousFirst;
    if (current < first)
        first = current;
    else if (current >= first + columns)
        first = current - columns + 1;
    // The window stays full while there are enough slides: with 10 slides and 4 columns the first
    // row is at most 6.
    return std::clamp(first, 0, std::max(0, count - columns));
}

int Shown(int first, int count, int columns)
{
    return std::clamp(count - first, 0, std::max(0, columns));
}

// The ends come from the presentation's lowest and highest KOLEJ, not from row numbers; without a
// slide both directions are off.
Steps StepsFor(bool anySlide, int kolej, int minKolej, int maxKolej)
{
    return {anySlide && kolej > minKolej, anySlide && kolej < maxKolej};
}

// Counts from the current slide, so it relies on KOLEJ rising by one from row to row. With panels
// of 100, x = 350 is column 3; if the current slide has KOLEJ 5 in column 1, the result is 7.
std::optional<int> KolejAt(int x, int panelWidth, int shown, int currentPosition, int currentKolej)
{
    // A negative x needs its own test, because integer division would turn -5 / 100 into column 0.
    // A current position below 0 means there is no slide to count from.
    if (x < 0 || panelWidth <= 0 || currentPosition < 0)
        return std::nullopt;
    const int column = x / panelWidth;
    if (column >= shown)
        return std::nullopt;
    return currentKolej + column - currentPosition;
}

} // namespace strip

namespace {

// Painting, the thumbnail's size and the mouse test all use this height, so the hit areas match
// the drawn bands.
constexpr int kPerforationHeight = 10;
const QColor kStripGray(128, 128, 128);

QIcon twoStateIcon(const QString &name)
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/art/%1.png").arg(name), QSize(), QIcon::Normal);
    // The icon has its own picture for the disabled state, so Qt does not derive one from the
    // normal picture.
    icon.addFile(QStringLiteral(":/art/%1_off.png").arg(name), QSize(), QIcon::Disabled);
    return icon;
}

// A column of two buttons beside the thumbnails.
QWidget *buttonPanel(QWidget *parent, const QString &name, int width)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setFixedWidth(width);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretch stays the last item and pushes the buttons to the top; stripButton counts on it
    // being there.
    column->addStretch(1);
    return panel;
}

// A flat button with a blue glyph and a grey one while disabled, added under the panel's buttons.
QToolButton *stripButton(QWidget *panel, const QString &name, const QString &hint, const QString &art)
{
    auto *button = new QToolButton(panel);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(twoStateIcon(art));
    button->setIconSize(QSize(24, 32));
    button->setFixedSize(26, 48);
    button->setAutoRaise(true);
    // Clicking a button leaves the keyboard where it was, on the page or on the strip.
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(false);
    auto *column = static_cast<QVBoxLayout *>(panel->layout());
    // Inserts just before the closing stretch: the first button gets index 0, the second index 1.
    // The cast holds only for panels made by buttonPanel.
    column->insertWidget(column->count() - 1, button, 0, Qt::AlignHCenter);
    return button;
}

// Gives a null image for empty or unreadable data; paintEvent then leaves the white frame empty.
// The reader opens the buffer itself.
QImage decodeBitmap(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "BMP");
    return reader.read();
}

} // namespace

ThumbnailStrip::ThumbnailStrip(QWidget *parent)
    : QWidget(parent)
    , m_perforation(QStringLiteral(":/art/klisza.png"))
{
    // Without tracking, move events would come only while a button is held, and the window's event
    // filter could not show hints on hovering.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumWidth(0);
}

void ThumbnailStrip::bind(FbQuery *slides)
{
    m_slides = slides;
    m_first = 0;
    // No first row is ever -1, so this makes refresh decode again even when the new query starts
    // at the same row with as many slides.
    m_thumbnailsFirst = -1;
    refresh();
}

void ThumbnailStrip::setColumns(int columns)
{
    m_columns = std::max(1, columns); // the grid keeps one column even without slides
    m_first = 0;
    m_thumbnailsFirst = -1;
    refresh();
}

// Number of panels that hold a slide, 0 without an open query. It can be less than m_columns, so
// loops and hit tests use it as their limit.
int ThumbnailStrip::shown() const
{
    const int count = m_slides && m_slides->isOpen() ? m_slides->recordCount() : 0;
    return strip::Shown(m_first, count, m_columns);
}

int ThumbnailStrip::panelWidth() const
{
    return strip::PanelWidth(width(), m_columns);
}

int ThumbnailStrip::currentPosition() const
{
    if (!m_slides || !m_slides->isOpen() || m_slides->isEmpty())
        return -1;
    // recNo counts from 1 while m_first counts from 0: record 7 with a first row of 4 is at
    // position 2.
    const int position = m_slides->recNo() - 1 - m_first;
    return position >= 0 && position < shown() ? position : -1;
}

QRect ThumbnailStrip::panelRect(int position) const
{
    const int panel = panelWidth();
    return QRect(position * panel, 0, panel, height());
}

QRect ThumbnailStrip::thumbnailRect(int position) const
{
    // 80 x 60 inside a white frame of two pixels, centred between the perforations.
    const QRect panel = panelRect(position);
    // The 84 x 64 includes the frame. In a panel of 100 x 96 it starts at 8, 16; in smaller panels
    // it shrinks, down to 0 but never below.
    const int width = std::min(84, std::max(0, panel.width() - 4));
    const int height = std::min(64, std::max(0, panel.height() - 2 * kPerforationHeight - 4));
    return QRect(panel.x() + (panel.width() - width) / 2, (panel.height() - height) / 2, width, height);
}

// True over the current slide's thumbnail or its perforations, but not over the white area between
// them. The event filter uses this to choose between hiding the hint and looking one up.
bool ThumbnailStrip::onCurrentPictures(QPoint point) const
{
    const int position = currentPosition();
    if (position < 0)
        return false;
    const QRect panel = panelRect(position);
    if (!panel.contains(point))
        return false;
    return point.y() < kPerforationHeight || point.y() >= panel.height() - kPerforationHeight ||
           thumbnailRect(position).contains(point);
}

// The position counts from the first panel shown, not from the start of the table; outside the
// held window the image is null.
QImage ThumbnailStrip::thumbnail(int position) const
{
    return position >= 0 && position < m_thumbnails.size() ? m_thumbnails[position] : QImage();
}

// Brings the strip in line with the query's current row. It has to run after each move, since the
// strip does not watch the query itself.
void ThumbnailStrip::refresh()
{
    const bool open = m_slides && m_slides->isOpen();
    const int count = open ? m_slides->recordCount() : 0;
    m_first = strip::FirstRow(open ? m_slides->recNo() - 1 : 0, count, m_columns, m_first);
    // Only the first row and the number of pictures are compared. When the rows themselves have
    // been replaced, bind or setColumns must be called so that old thumbnails are not kept.
    const int visible = shown();
    // Decoded again only when the strip has moved: at most one window of thumbnails is held.
    if (m_thumbnailsFirst != m_first || m_thumbnails.size() != visible) {
        m_thumbnails.clear();
        // With a closed query the column is -1, but then visible is 0 and the loop reads nothing.
        const int column = open ? m_slides->fieldIndex(QStringLiteral("MINIATURA")) : -1;
        for (int i = 0; i < visible; ++i)
            m_thumbnails.append(decodeBitmap(m_slides->rowValue(m_first + i, column).toByteArray()));
        m_thumbnailsFirst = m_first;
    }
    // Needed even if nothing was decoded, as the white background must follow the current slide.
    update();
}

void ThumbnailStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kStripGray);
    const int current = currentPosition();
    for (int position = 0; position < shown(); ++position) {
        const QRect panel = panelRect(position);
        // When the current slide is out of view, current is -1 and no panel matches.
        if (position == current)
            painter.fillRect(panel, Qt::white);
        const QRect top(panel.x(), 0, panel.width(), kPerforationHeight);
        const QRect bottom(panel.x(), panel.height() - kPerforationHeight, panel.width(), kPerforationHeight);
        painter.drawImage(top, m_perforation);
        painter.drawImage(bottom, m_perforation);
        const QRect frame = thumbnailRect(position);
        painter.fillRect(frame, Qt::white);
        painter.setPen(Qt::black);
        // drawRect puts its right and bottom lines one pixel outside the rectangle, so it is made
        // one pixel smaller to stay within the frame.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        const QImage picture = thumbnail(position);
        if (!picture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Two pixels off each side turn 84 x 64 into 80 x 60; the picture is stretched to that
            // without regard to its proportions.
            painter.drawImage(frame.adjusted(2, 2, -2, -2), picture);
        }
    }
}

void ThumbnailStrip::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    const int panel = panelWidth();
    if (!m_slides || event->button() != Qt::LeftButton || panel <= 0)
        return;
    const int position = int(event->position().x()) / panel;
    // Also covers a closed query, where shown() is 0, and the spare pixels to the right of the
    // last panel.
    if (position < 0 || position >= shown())
        return;
    const int row = m_first + position;
    // row counts from 0 and moveTo from 1. A click on the current slide does nothing, so it is not
    // loaded again.
    if (row != m_slides->recNo() - 1)
        m_slides->moveTo(row + 1);
}

void ThumbnailStrip::keyPressEvent(QKeyEvent *event)
{
    if (!m_slides || m_slides->isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        if (m_slides->recNo() > 1)
            m_slides->prior();
        break;
    case Qt::Key_Right:
        if (m_slides->recNo() < m_slides->recordCount())
            m_slides->next();
        break;
    case Qt::Key_Home:
        m_slides->first();
        break;
    case Qt::Key_End:
        m_slides->last();
        break;
    default:
        // Other keys go to the base class, which ignores them so that they can reach the parent.
        QWidget::keyPressEvent(event);
    }
}

TForm_Prezentacja::TForm_Prezentacja(AppContext &context, Shell *shell, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("TForm_Prezentacja"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(tr("Prezentacja"));
    resize(610, 421);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Frame_Prezent1 = new TFrame_Prezent(context, shell, this);
    Frame_Prezent1->setObjectName(QStringLiteral("Frame_Prezent1"));
    // Set before any presentation is loaded, so that the first slide already updates the buttons
    // and the strip.
    Frame_Prezent1->slideChanged = [this] { SlideChanged(); };
    layout->addWidget(Frame_Prezent1, 1);
    Bevel1 = new QWidget(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFixedHeight(2);
    layout->addWidget(Bevel1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(96);
    layout->addWidget(Panel1);
    auto *stripLayout = new QHBoxLayout(Panel1);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    Bevel2 = new QWidget(Panel1);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel3 = new QWidget(Panel1);
    Bevel3->setObjectName(QStringLiteral("Bevel3"));
    for (QWidget *bevel : {Bevel2, Bevel3})
        bevel->setFixedWidth(16);
    Panel5 = new QWidget(Panel1);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    stripLayout->addWidget(Bevel2);
    stripLayout->addWidget(Panel5, 1);
    stripLayout->addWidget(Bevel3);
    auto *gridLayout = new QHBoxLayout(Panel5);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);

    Panel3 = buttonPanel(Panel5, QStringLiteral("Panel3"), strip::kLeftButtons);
    btnPrzewinWLewo1 =
        stripButton(Panel3, QStringLiteral("btnPrzewinWLewo1"), tr("Poprzedni"), QStringLiteral("klisza_poprzedni"));
    btnPrzewinWLewo2 =
        stripButton(Panel3, QStringLiteral("btnPrzewinWLewo2"), tr("Pierwszy"), QStringLiteral("klisza_pierwszy"));
    Panel4 = buttonPanel(Panel5, QStringLiteral("Panel4"), strip::kRightButtons);
    btnPrzewinWPrawo1 =
        stripButton(Panel4, QStringLiteral("btnPrzewinWPrawo1"), tr("Następny"), QStringLiteral("klisza_nastepny"));
    btnPrzewinWPrawo2 =
        stripButton(Panel4, QStringLiteral("btnPrzewinWPrawo2"), tr("Ostatni"), QStringLiteral("klisza_ostatni"));
    DBCtrlGrid1 = new ThumbnailStrip(Panel5);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->installEventFilter(this);
    gridLayout->addWidget(Panel3);
    gridLayout->addWidget(DBCtrlGrid1, 1);
    gridLayout->addWidget(Panel4);
    // Stays hidden until LayoutStrip knows the number of slides and can set the widths.
    Panel5->hide();
    connect(btnPrzewinWLewo1, &QToolButton::clicked, this, &TForm_Prezentacja::btnPrzewinWLewo1Click);
    connect(btnPrzewinWLewo2, &QToolButton::clicked, this, &TForm_Prezentacja::btnPrzewinWLewo2Click);
    connect(btnPrzewinWPrawo1, &QToolButton::clicked, this, &TForm_Prezentacja::btnPrzewinWPrawo1Click);
    connect(btnPrzewinWPrawo2, &QToolButton::clicked, this, &TForm_Prezentacja::btnPrzewinWPrawo2Click);

    aMinimalizuj = new QAction(this);
    aMinimalizuj->setObjectName(QStringLiteral("aMinimalizuj"));
    aMinimalizuj->setShortcut(QKeySequence(Qt::Key_Escape));
    aMinimalizuj->setShortcutContext(Qt::WindowShortcut);
    addAction(aMinimalizuj);
    connect(aMinimalizuj, &QAction::triggered, this, &QWidget::showMinimized);

    timer_FocusNaWB = new QTimer(this);
    timer_FocusNaWB->setObjectName(QStringLiteral("timer_FocusNaWB"));
    // The timer repeats: it goes on firing every 200 ms until FocusClick stops it, which lets a
    // focus put off by a drag be tried again.
    timer_FocusNaWB->setInterval(200);
    connect(timer_FocusNaWB, &QTimer::timeout, this, &TForm_Prezentacja::timer_FocusNaWBTimer);

    sqlNazwy = queries::sqlNazwy(shell->database(), this);
}

TForm_Prezentacja::~TForm_Prezentacja() = default;

void TForm_Prezentacja::OpenInWindow(const QString &module, int id, int slideId, bool withStrip)
{
    // Must be decided before the slides load, because SlideChanged asks stripShown whether there
    // is a strip to update.
    Panel1->setVisible(withStrip);
    if (withStrip)
        DBCtrlGrid1->bind(Frame_Prezent1->sqlPrezentacja);
    PlaceWindow();
    show();
    // A window used again for another presentation loads new slides without starting the frame a
    // second time.
    if (!m_started) {
        Frame_Prezent1->Start();
        m_started = true;
    }
    const QString name = Frame_Prezent1->LoadPresentation(module, id, slideId, QString(), QString());
    if (withStrip) {
        // The names for the hints are read once the slides are there, so that a table without slides is reported
        // by the slide query.
        OpenSlideNames(module, id);
        LayoutStrip();
    }
    // presentationNumber has to be set before this call: a presentation named Test with number 2
    // is titled "Test  [2]".
    setWindowTitle(name + QStringLiteral("  [") + QString::number(presentationNumber) + QLatin1Char(']'));
}

void TForm_Prezentacja::OpenSlideNames(const QString &module, int id)
{
    // Closed first so that the query is opened afresh with the new module and id.
    sqlNazwy->close();
    queries::setSlideNames(sqlNazwy, module, id);
    sqlNazwy->open();
}

void TForm_Prezentacja::PlaceWindow()
{
    const QRect mainWindow = m_shell->mainWindowGeometry();
    QScreen *screen = QGuiApplication::screenAt(mainWindow.center());
    // screenAt finds nothing when the main window's centre lies off every screen; the primary
    // screen then serves, and a 1024 x 768 area if there is none at all.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Before the first show the children have no sizes yet: lay them out so that the frame's share is known.
    layout()->activate();
    const QRect place =
        PlacePresentationWindow(frameGeometry().size(), Frame_Prezent1->size(),
                                Frame_Prezent1->ToolBar1->sizeHint().height(), Panel1->height(), mainWindow, workArea);
    // The place is for the outer edges, while setFixedSize takes the inner size. With 16 pixels of
    // borders, an outer width of 816 sets 800 inside.
    const QSize frameExtra = frameGeometry().size() - size();
    move(place.topLeft());
    setFixedSize(place.size() - frameExtra); // a single border: the user does not resize it
}

// Needs the slides loaded, since their number gives the columns. The bevels take up the spare
// width, leaving each panel about kThumbnailWidth wide; if there is no spare width, the panels get
// narrower instead.
void TForm_Prezentacja::LayoutStrip()
{
    const FbQuery *slides = Frame_Prezent1->sqlPrezentacja;
    const int columns = strip::Columns(slides->isOpen() ? slides->recordCount() : 0);
    DBCtrlGrid1->setColumns(columns);
    layout()->activate();
    const int spacer = strip::Spacer(Panel1->width(), columns);
    Bevel2->setFixedWidth(spacer);
    Bevel3->setFixedWidth(spacer);
    Panel5->show();
    // Applies the new widths at once, so that the refresh below works on final sizes.
    Panel1->layout()->activate();
    DBCtrlGrid1->refresh();
}

bool TForm_Prezentacja::stripShown() const
{
    // isHidden tells only whether the strip itself was hidden; isVisible would also be false while
    // the window is not shown.
    return !Panel1->isHidden();
}

void TForm_Prezentacja::SlideChanged()
{
    if (stripShown()) {
        const FbQuery *slides = Frame_Prezent1->sqlPrezentacja;
        const bool any = slides->isOpen() && !slides->isEmpty();
        // KOLEJ is read only when there is a row to read it from.
        const strip::Steps steps = strip::StepsFor(any, any ? slides->asInteger(QStringLiteral("KOLEJ")) : 0,
                                                   Frame_Prezent1->minKolej, Frame_Prezent1->maxKolej);
        btnPrzewinWLewo1->setEnabled(steps.back);
        btnPrzewinWLewo2->setEnabled(steps.back);
        btnPrzewinWPrawo1->setEnabled(steps.forward);
        btnPrzewinWPrawo2->setEnabled(steps.forward);
        DBCtrlGrid1->refresh();
    }
    if (Frame_Prezent1->slideType == QLatin1String("HTML")) {
        timer_FocusNaWB->stop();
        // Each HTML slide starts the 200 ms again, so during quick paging the page takes the
        // keyboard only after the last change.
        timer_FocusNaWB->start();
    }
}

// Like the three handlers below, it checks no limits: SlideChanged disables the buttons at the
// ends, and a disabled button sends no clicks.
void TForm_Prezentacja::btnPrzewinWLewo1Click()
{
    Frame_Prezent1->sqlPrezentacja->prior();
}

void TForm_Prezentacja::btnPrzewinWLewo2Click()
{
    Frame_Prezent1->sqlPrezentacja->first();
}

void TForm_Prezentacja::btnPrzewinWPrawo1Click()
{
    Frame_Prezent1->sqlPrezentacja->next();
}

void TForm_Prezentacja::btnPrzewinWPrawo2Click()
{
    Frame_Prezent1->sqlPrezentacja->last();
}

// Finds the slide under the mouse by its KOLEJ and shows its name from sqlNazwy, a second query,
// so that the slide on show does not change.
void TForm_Prezentacja::Klisza_OnMouseMove(QPoint pos)
{
    const FbQuery *slides = Frame_Prezent1->sqlPrezentacja;
    const int position = DBCtrlGrid1->currentPosition();
    // Without a current slide in view the 0 is never used, as KolejAt returns nothing for a
    // negative position.
    const std::optional<int> kolej = strip::KolejAt(pos.x(), DBCtrlGrid1->panelWidth(), DBCtrlGrid1->shown(), position,
                                                    position < 0 ? 0 : slides->asInteger(QStringLiteral("KOLEJ")));
    if (!kolej) {
        DBCtrlGrid1->setCursor(Qt::ArrowCursor);
        QToolTip::hideText();
        DBCtrlGrid1->setToolTip(QString());
        return;
    }
    // The search runs only when the mouse reaches another slide, not at every move within the same
    // one.
    if (sqlNazwy->isOpen() && !sqlNazwy->isEmpty() && sqlNazwy->asInteger(QStringLiteral("KOLEJ")) != *kolej)
        sqlNazwy->locate(QStringLiteral("KOLEJ"), *kolej);
    const QString name = sqlNazwy->isOpen() ? sqlNazwy->asString(QStringLiteral("NAZWA")) : QString();
    DBCtrlGrid1->setToolTip(name);
    // An empty name hides the hint, as QToolTip does for empty text.
    QToolTip::showText(DBCtrlGrid1->mapToGlobal(pos), name, DBCtrlGrid1);
    DBCtrlGrid1->setCursor(Qt::PointingHandCursor);
}

void TForm_Prezentacja::SlajdAktualny_OnMouseMove()
{
    QToolTip::hideText();
    DBCtrlGrid1->setToolTip(QString());
}

bool TForm_Prezentacja::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBCtrlGrid1 && event->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (DBCtrlGrid1->onCurrentPictures(pos))
            SlajdAktualny_OnMouseMove();
        else
            Klisza_OnMouseMove(pos);
    }
    // The event is only observed: the base class returns false, so the strip still gets its mouse
    // moves.
    return QWidget::eventFilter(watched, event);
}

void TForm_Prezentacja::timer_FocusNaWBTimer()
{
    FocusClick();
}

// The page takes the keyboard once the window is active, but not in the middle of a drag with the left button.
void TForm_Prezentacja::FocusClick()
{
    // Returns before the timer is stopped, so the next tick tries again once the button is
    // released.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        return;
    timer_FocusNaWB->stop();
    // An inactive window drops the request; changeEvent starts the timer again when the window
    // becomes active.
    if (!isActiveWindow())
        return;
    Frame_Prezent1->WB->setFocus(Qt::OtherFocusReason);
}

void TForm_Prezentacja::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Runs on losing activation as well as on gaining it, since Qt sends the same event for both.
    m_shell->SelectActiveInWindowList();
    if (isActiveWindow() && Frame_Prezent1->slideType == QLatin1String("HTML")) {
        // At most one focus click is pending in the whole program.
        m_shell->StopFocusTimers();
        // Comes after the call above, which could otherwise stop this window's timer too.
        timer_FocusNaWB->start();
    }
}

// The window never closes by itself: the main window takes it out of its list and destroys it.
void TForm_Prezentacja::closeEvent(QCloseEvent *event)
{
    event->ignore();
    timer_FocusNaWB->stop();
    sqlNazwy->close();
    Frame_Prezent1->Stop();
    // Must stay last: the window may be destroyed as a result, so its members must not be used
    // after this.
    m_shell->RemovePresentation(presentationNumber);
}

} // namespace kolva
