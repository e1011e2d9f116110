/*
 * Runs the window that shows one presentation, with an optional film strip of thumbnails under the
 * slide. The frame's slide query is the shared state: buttons, keys and clicks on the strip only
 * move its record, and slideChanged, called back by the frame, brings the strip, its buttons, the
 * counter and the keyboard focus into line. The sums for placing the window and the strip are kept
 * in free functions that touch no widget. A call to open places and shows the window, loads the
 * slides and only then lays out the strip, because the columns depend on the number of slides.
 * Saving as PDF hands one composed page to a writer and ends when that writer signals that it has
 * finished.
 */
#include "presentationwindow.h"

#include "presentationframe.h"
#include "appcontext.h"
#include "contentqueries.h"
#include "fbdatabase.h"
#include "pagebrowser.h"
#include "pagecomposer.h"
#include "pagerest.h"
#include "pagepdfwriter.h"
#include "pdftarget.h"
#include "presentationpdf.h"
#include "shell.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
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

// Gives the outer rectangle of the window, borders included, in screen coordinates. The difference
// between outer and frame is what surrounds the frame, and the wanted frame size is added to it:
// outer 620 and frame 610 wide give 10 + 800 = 810.
QRect placePresentationWindow(QSize outer, QSize frame, int toolBarHeight, int stripHeight, QRect mainWindow,
                              QRect workArea)
{
    // Worked out as if the work area began at the screen's corner, then moved to where it is (a panel on the left
    // or at the top of the desktop shifts it).
    mainWindow.translate(-workArea.topLeft());
    int width = outer.width() - frame.width() + 800;
    // Up to 50 pixels over the work area the width stays as it is; beyond that it drops to 50 less
    // than the work area. The height follows the same rule.
    if (width > workArea.width() + 50)
        width = workArea.width() - 50;
    int height = outer.height() - frame.height() - toolBarHeight + stripHeight + 600;
    if (height > workArea.height() + 50)
        height = workArea.height() - 50;
    // The window goes to the right of the main window and is pulled back where it would pass the
    // edge. With the main window ending at 500, a width of 810 and a work area of 1280, left
    // becomes 1280 - 810 = 470. The test against 0 comes last, so the left edge wins when both
    // cannot fit.
    int left = mainWindow.left() + mainWindow.width();
    if (left + width > workArea.width())
        left = workArea.width() - width;
    if (left < 0)
        left = 0;
    // The top starts 24 below the main window's and moves up if the bottom would stick out. The
    // limit of 20 is applied last, so a very tall window keeps its top in reach and runs over at
    // the bottom.
    int top = mainWindow.top() + 24;
    if (top + height > workArea.height())
        top = workArea.height() - height;
    if (top < 20)
        top = 20;
    return QRect(left, top, width, height).translated(workArea.topLeft());
}

namespace strip {

int columns(int slideCount)
{
    return std::clamp(slideCount, 0, kMaxColumns);
}

// Half of what the thumbnails and both button columns leave free, so that the strip sits in the
// middle. With 101 pixels free each side gets 50; with nothing free the result is 0, never
// negative.
int spacer(int stripWidth, int columns)
{
    return std::max(0, (stripWidth - kLeftButtons - kRightButtons - columns * kThumbnailWidth) / 2);
}

// Whole pixels only: 405 pixels over 4 columns give panels of 101, and the last pixel belongs to
// none. No columns count as one, which avoids division by zero.
int panelWidth(int gridWidth, int columns)
{
    return std::max(0, gridWidth) / std::max(1, columns);
}

// Scrolls no further than needed to bring the current row into view. With 10 slides, 5 columns and
// row 2 first, rows 2 to 6 are visible; going to row 7 makes row 3 first, while going to row 4
// changes nothing. The final clamp keeps the last window full, here no later than row 5.
int firstRow(int current, int count, int columns, int previousFirst)
{
    if (count <= 0 || columns <= 0)
        return 0;
    current = std::clamp(current, 0, count - 1);
    int first = previousFirst;
    if (current < first)
        first = current;
    else if (current >= first + columns)
        first = current - columns + 1;
    return std::clamp(first, 0, std::max(0, count - columns));
}

int shown(int first, int count, int columns)
{
    return std::clamp(count - first, 0, std::max(0, columns));
}

// Compares order values from the data, not row numbers, so the caller must pass all three on the
// same scale. Without slides both directions are off, whatever the numbers say.
Steps stepsFor(bool anySlide, int order, int firstOrder, int lastOrder)
{
    return {anySlide && order > firstOrder, anySlide && order < lastOrder};
}

// Counts from the current slide, whose order is known, to the one under the pointer. With panels
// 100 wide, x = 250 is column 2; if the current slide is in column 1 with order 7, the answer is
// 8. This relies on orders that rise by one from slide to slide.
std::optional<int> slideOrderAt(int x, int panelWidth, int shown, int currentPosition, int currentOrder)
{
    // Negative x has to be caught before the division, which rounds towards zero and would take -5
    // for column 0.
    if (x < 0 || panelWidth <= 0 || currentPosition < 0)
        return std::nullopt;
    const int column = x / panelWidth;
    if (column >= shown)
        return std::nullopt;
    return currentOrder + column - currentPosition;
}

} // namespace strip

namespace {

// Painting, the thumbnail's height and the hit test in onCurrentPictures share this height, so
// what is drawn as film edge is also what the pointer meets.
constexpr int kPerforationHeight = 10;
const QColor kStripGray(128, 128, 128);
QIcon twoStateIcon(const QString &name)
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/art/%1.png").arg(name), QSize(), QIcon::Normal);
    // Without a picture for the disabled state Qt would make a grey one from the normal picture.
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
    // The stretch stays last in the column and holds the buttons at the top; stripButton counts on
    // finding it there.
    column->addStretch(1);
    return panel;
}

// A flat button with a blue glyph and a grey one while disabled, added under the panel's buttons.
QToolButton *stripButton(QWidget *panel, const QString &name, const QString &hint, const QString &art)
{
    auto *button = new QToolButton(panel);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setIcon(twoStateIcon(art));
    button->setIconSize(QSize(24, 32));
    button->setFixedSize(26, 48);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // Off until slideChanged has seen the slides and knows which directions are open.
    button->setEnabled(false);
    auto *column = static_cast<QVBoxLayout *>(panel->layout());
    // The last item is the stretch from buttonPanel, so inserting just before it puts each new
    // button under the earlier ones. The cast is valid for panels made by buttonPanel, which have
    // a vertical box layout.
    column->insertWidget(column->count() - 1, button, 0, Qt::AlignHCenter);
    return button;
}

// Empty or unreadable bytes give a null image, which paintEvent skips, leaving the white frame
// bare. The reader opens the buffer itself.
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
    // Without tracking, moves would arrive only while a button is held, and the slide names shown
    // by PresentationWindow on hovering depend on them.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(0);
}

// Takes a pointer without owning it, so the query must stay alive as long as it is bound. A first
// row of -1 matches no real one and makes refresh decode the thumbnails anew, even when the new
// query starts at the same row.
void ThumbnailStrip::bind(FbQuery *slides)
{
    m_slides = slides;
    m_first = 0;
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

int ThumbnailStrip::shown() const
{
    const int count = m_slides && m_slides->isOpen() ? m_slides->recordCount() : 0;
    return strip::shown(m_first, count, m_columns);
}

int ThumbnailStrip::panelWidth() const
{
    return strip::panelWidth(width(), m_columns);
}

// The query counts records from 1 and the strip counts rows from 0: record 6 with row 3 first is
// position 2. The answer is -1 when there are no slides or the current one lies outside the
// visible window, and callers must check for it.
int ThumbnailStrip::currentPosition() const
{
    if (!m_slides || !m_slides->isOpen() || m_slides->isEmpty())
        return -1;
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
    // In a panel of 110 x 96 this gives 84 x 64, placed 13 from the panel's left and 16 from the
    // top. Narrow or low panels shrink it, down to 0 but not below.
    const int width = std::min(84, std::max(0, panel.width() - 4));
    const int height = std::min(64, std::max(0, panel.height() - 2 * kPerforationHeight - 4));
    return QRect(panel.x() + (panel.width() - width) / 2, (panel.height() - height) / 2, width, height);
}

// True over the perforations and the thumbnail of the current slide. The plain white beside the
// thumbnail does not count, so there the pointer still gets the slide's name.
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

QImage ThumbnailStrip::thumbnail(int position) const
{
    return position >= 0 && position < m_thumbnails.size() ? m_thumbnails[position] : QImage();
}

void ThumbnailStrip::refresh()
{
    const bool open = m_slides && m_slides->isOpen();
    const int count = open ? m_slides->recordCount() : 0;
    // The first row must be settled before shown is asked, since that counts from it. A closed
    // query counts as no rows and brings everything back to 0.
    m_first = strip::firstRow(open ? m_slides->recNo() - 1 : 0, count, m_columns, m_first);
    const int visible = shown();
    // Decoded again only when the strip has moved: at most one window of thumbnails is held.
    if (m_thumbnailsFirst != m_first || m_thumbnails.size() != visible) {
        m_thumbnails.clear();
        const int column = open ? m_slides->fieldIndex(QStringLiteral("MINIATURA")) : -1;
        for (int i = 0; i < visible; ++i)
            m_thumbnails.append(decodeBitmap(m_slides->rowValue(m_first + i, column).toByteArray()));
        m_thumbnailsFirst = m_first;
    }
    update();
}

void ThumbnailStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kStripGray);
    const int current = currentPosition();
    for (int position = 0; position < shown(); ++position) {
        const QRect panel = panelRect(position);
        if (position == current)
            painter.fillRect(panel, Qt::white);
        const QRect top(panel.x(), 0, panel.width(), kPerforationHeight);
        const QRect bottom(panel.x(), panel.height() - kPerforationHeight, panel.width(), kPerforationHeight);
        painter.drawImage(top, m_perforation);
        painter.drawImage(bottom, m_perforation);
        const QRect frame = thumbnailRect(position);
        painter.fillRect(frame, Qt::white);
        painter.setPen(Qt::black);
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so the
        // rectangle is reduced to keep the line inside the frame.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        const QImage picture = thumbnail(position);
        if (!picture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(frame.adjusted(2, 2, -2, -2), picture);
        }
    }
    // Painted last, or the panels would cover the mark.
    if (hasFocus())
        paintFocusMark(painter);
}

// Around the current slide's panel, where the arrow keys work; around the whole strip when it has none.
void ThumbnailStrip::paintFocusMark(QPainter &painter)
{
    const int position = currentPosition();
    drawFocusMark(painter, position < 0 ? rect() : panelRect(position), palette());
}

void ThumbnailStrip::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    const int panel = panelWidth();
    if (!m_slides || event->button() != Qt::LeftButton || panel <= 0)
        return;
    const int position = int(event->position().x()) / panel;
    if (position < 0 || position >= shown())
        return;
    const int row = m_first + position;
    // A click on the current slide moves nothing, so the slide is not loaded again. The added 1
    // turns the row into a record number.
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
        // At either end the key is still used up, so it does not travel on to the parent widget.
        // Keys not handled here do.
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
        QWidget::keyPressEvent(event);
    }
}

PresentationWindow::PresentationWindow(AppContext &context, Shell *shell, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("PresentationWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(tr("Prezentacja"));
    resize(610, 421);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    frame = new PresentationFrame(context, shell, this);
    frame->setObjectName(QStringLiteral("frame"));
    // The callback is set before open can load anything. The frame is a child of this window, so
    // the captured pointer lasts as long as the frame can call it.
    frame->slideChanged = [this] { slideChanged(); };
    layout->addWidget(frame, 1);
    // Presentations left open beside the one being read give back most of what their pages hold for painting.
    pageRest = new PageRest(frame->browser);
    topLine = new QWidget(this);
    topLine->setObjectName(QStringLiteral("topLine"));
    topLine->setFixedHeight(2);
    layout->addWidget(topLine);

    stripPanel = new QFrame(this);
    stripPanel->setObjectName(QStringLiteral("stripPanel"));
    stripPanel->setFixedHeight(96);
    layout->addWidget(stripPanel);
    auto *stripLayout = new QHBoxLayout(stripPanel);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    stripTopLine = new QWidget(stripPanel);
    stripTopLine->setObjectName(QStringLiteral("stripTopLine"));
    stripBottomLine = new QWidget(stripPanel);
    stripBottomLine->setObjectName(QStringLiteral("stripBottomLine"));
    for (QWidget *bevel : {stripTopLine, stripBottomLine})
        bevel->setFixedWidth(16);
    stripRow = new QWidget(stripPanel);
    stripRow->setObjectName(QStringLiteral("stripRow"));
    stripLayout->addWidget(stripTopLine);
    stripLayout->addWidget(stripRow, 1);
    stripLayout->addWidget(stripBottomLine);
    auto *gridLayout = new QHBoxLayout(stripRow);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);

    backButtons = buttonPanel(stripRow, QStringLiteral("backButtons"), strip::kLeftButtons);
    previousSlideButton =
        stripButton(backButtons, QStringLiteral("previousSlideButton"), tr("Poprzedni"), QStringLiteral("klisza_poprzedni"));
    firstSlideButton =
        stripButton(backButtons, QStringLiteral("firstSlideButton"), tr("Pierwszy"), QStringLiteral("klisza_pierwszy"));
    forwardButtons = buttonPanel(stripRow, QStringLiteral("forwardButtons"), strip::kRightButtons);
    nextSlideButton =
        stripButton(forwardButtons, QStringLiteral("nextSlideButton"), tr("Następny"), QStringLiteral("klisza_nastepny"));
    lastSlideButton =
        stripButton(forwardButtons, QStringLiteral("lastSlideButton"), tr("Ostatni"), QStringLiteral("klisza_ostatni"));
    strip = new ThumbnailStrip(stripRow);
    strip->setAccessibleName(tr("Miniatury slajdów"));
    strip->setObjectName(QStringLiteral("strip"));
    strip->installEventFilter(this);
    gridLayout->addWidget(backButtons);
    gridLayout->addWidget(strip, 1);
    gridLayout->addWidget(forwardButtons);
    // Hidden until layoutStrip knows the number of columns, so that the strip does not appear with
    // a provisional layout.
    stripRow->hide();
    connect(previousSlideButton, &QToolButton::clicked, this, &PresentationWindow::showPreviousSlide);
    connect(firstSlideButton, &QToolButton::clicked, this, &PresentationWindow::showFirstSlide);
    connect(nextSlideButton, &QToolButton::clicked, this, &PresentationWindow::showNextSlide);
    connect(lastSlideButton, &QToolButton::clicked, this, &PresentationWindow::showLastSlide);

    minimizeAction = new QAction(this);
    minimizeAction->setObjectName(QStringLiteral("minimizeAction"));
    minimizeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    minimizeAction->setShortcutContext(Qt::WindowShortcut);
    addAction(minimizeAction);
    connect(minimizeAction, &QAction::triggered, this, &QWidget::showMinimized);
    createSlideKeys();

    // The buttons take the focus with Tab only: a click leaves the keyboard where it was, in the page.
    for (QToolButton *button : {frame->previousButton, frame->nextButton, previousSlideButton, firstSlideButton,
                                nextSlideButton, lastSlideButton})
        setUpKeyboardButton(button);

    // An empty widget that takes all the spare width and so pushes the save button and the counter
    // to the right end of the tool bar.
    auto *toolBarRoom = new QWidget(frame->toolBar);
    toolBarRoom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    frame->toolBar->addWidget(toolBarRoom);
    savePdfAction = new QAction(QIcon(QStringLiteral(":/art/doc_zapisz.png")), tr("Zapisz jako PDF"), this);
    savePdfAction->setObjectName(QStringLiteral("savePdfAction"));
    savePdfAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    savePdfAction->setShortcutContext(Qt::WindowShortcut);
    savePdfAction->setToolTip(tr("Zapisz wszystkie slajdy jako PDF (Ctrl+S)"));
    addAction(savePdfAction);
    connect(savePdfAction, &QAction::triggered, this, &PresentationWindow::saveAsPdf);
    savePdfButton = new QToolButton(frame->toolBar);
    savePdfButton->setObjectName(QStringLiteral("savePdfButton"));
    // The button follows its action, so disabling the action in saveAsPdf switches off both the
    // button and Ctrl+S.
    savePdfButton->setDefaultAction(savePdfAction);
    savePdfButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    savePdfButton->setAutoRaise(true);
    savePdfButton->setAccessibleName(tr("Zapisz jako PDF"));
    setUpKeyboardButton(savePdfButton);
    frame->toolBar->addWidget(savePdfButton);
    pdfWriter = new PagePdfWriter(this);
    // Undoes what saveAsPdf set up, on success and on failure alike. The cursor is restored before
    // a message appears, so that the user does not answer it under a wait cursor. Override cursors
    // are stacked, so each write must lead here exactly once.
    connect(pdfWriter, &PagePdfWriter::finished, this, [this](bool ok, const QString &path) {
        savePdfAction->setEnabled(true);
        QApplication::restoreOverrideCursor();
        if (!ok) {
            m_context.seams.messages->showMessage(tr("Błąd, nie zapisano pliku PDF:\n'") + path + QLatin1Char('\''));
            return;
        }
        m_context.seams.shell->open(path);
    });
    slideCounter = new QLabel(frame->toolBar);
    slideCounter->setObjectName(QStringLiteral("slideCounter"));
    slideCounter->setContentsMargins(8, 0, 12, 0);
    frame->toolBar->addWidget(slideCounter);

    // The timer repeats until clickIntoPage stops it. That is how the focus is tried again every
    // 200 ms while the left button is held down.
    focusTimer = new QTimer(this);
    focusTimer->setObjectName(QStringLiteral("focusTimer"));
    focusTimer->setInterval(200);
    connect(focusTimer, &QTimer::timeout, this, &PresentationWindow::focusPage);

    slideNamesQuery = queries::slideNames(shell->database(), this);
}

PresentationWindow::~PresentationWindow() = default;

// Can be called again on the same window: the frame is started once, the rest is done for each
// presentation. The strip is bound before loading, so that a slide change reported during the load
// already finds its query.
void PresentationWindow::open(const QString &module, int id, int slideId, bool withStrip)
{
    stripPanel->setVisible(withStrip);
    if (withStrip)
        strip->bind(frame->slidesQuery);
    placeWindow();
    show();
    if (!m_started) {
        frame->start();
        m_started = true;
    }
    const QString name = frame->loadPresentation(module, id, slideId, QString(), QString());
    if (withStrip) {
        // The names for the hints are read once the slides are there, so that a table without slides is reported
        // by the slide query.
        openSlideNames(module, id);
        // Must follow the load, because the number of columns comes from the record count.
        layoutStrip();
    }
    m_presentationName = name;
    setWindowTitle(name + QStringLiteral("  [") + QString::number(presentationNumber) + QLatin1Char(']'));
}

void PresentationWindow::saveAsPdf()
{
    // One PDF at a time: a second request during a write is dropped. Cancelling the file dialog
    // also leaves everything as it was.
    if (pdfWriter->isBusy())
        return;
    const QString target = askPdfTarget(m_context.seams.files, m_shell->documentsFolder(),
                                        m_presentationName.isEmpty() ? tr("Prezentacja") : m_presentationName);
    if (target.isEmpty())
        return;
    // A fresh composer, started before use because presentationPrintPage takes the header and
    // footer lines from it. The page is complete before writing begins, so leafing through the
    // slides meanwhile does not change the PDF.
    PageComposer composer;
    composer.start();
    const QPageLayout layout = presentationPageLayout();
    const QStringList page = presentationPrintPage(
        composer, slidesOf(*frame->slidesQuery),
        QString::fromLatin1(QUrl::toPercentEncoding(frame->slideFolder, "/")), layout);
    // Set before the write begins, so that the finished signal, however soon it comes, finds
    // something to undo.
    savePdfAction->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pdfWriter->write(page, target, layout, fitSlidesScript());
}

void PresentationWindow::openSlideNames(const QString &module, int id)
{
    // The same query serves each presentation in turn, so it is closed before it gets new
    // parameters.
    slideNamesQuery->close();
    queries::setSlideNames(slideNamesQuery, module, id);
    slideNamesQuery->open();
}

void PresentationWindow::placeWindow()
{
    const QRect mainWindow = m_shell->mainWindowGeometry();
    QScreen *screen = QGuiApplication::screenAt(mainWindow.center());
    // The centre of the main window may lie on no screen at all. Then the primary screen is used,
    // and without any screen a fixed area of 1024 x 768.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Before the first show the children have no sizes yet: lay them out so that the frame's share is known.
    layout()->activate();
    const QRect place =
        placePresentationWindow(frameGeometry().size(), frame->size(),
                                frame->toolBar->sizeHint().height(), stripPanel->height(), mainWindow, workArea);
    // The placement counts the title bar and borders, while setFixedSize does not. A place of 810
    // x 700 with 10 x 35 of border therefore becomes a size of 800 x 665.
    const QSize frameExtra = frameGeometry().size() - size();
    move(place.topLeft());
    setFixedSize(place.size() - frameExtra); // a single border: the user does not resize it
}

// The order matters. The outer layout is brought up to date first because the spacers are worked
// out from the real width of stripPanel; the row is shown with its spacers in place, and the inner
// layout then gives the strip its final width before it is refreshed.
void PresentationWindow::layoutStrip()
{
    const FbQuery *slides = frame->slidesQuery;
    const int columns = strip::columns(slides->isOpen() ? slides->recordCount() : 0);
    strip->setColumns(columns);
    layout()->activate();
    const int spacer = strip::spacer(stripPanel->width(), columns);
    stripTopLine->setFixedWidth(spacer);
    stripBottomLine->setFixedWidth(spacer);
    stripRow->show();
    stripPanel->layout()->activate();
    strip->refresh();
}

bool PresentationWindow::stripShown() const
{
    // Asks whether the panel was hidden on purpose. The visible state would also be false while
    // the window itself is not shown.
    return !stripPanel->isHidden();
}

// Called by the frame after a change of slide. Without the strip its buttons are left as they
// were, which is why stepByKey does not rely on them.
void PresentationWindow::slideChanged()
{
    if (stripShown()) {
        const FbQuery *slides = frame->slidesQuery;
        const bool any = slides->isOpen() && !slides->isEmpty();
        const strip::Steps steps = strip::stepsFor(any, any ? slides->asInteger(QStringLiteral("KOLEJ")) : 0,
                                                   frame->firstSlideOrder, frame->lastSlideOrder);
        previousSlideButton->setEnabled(steps.back);
        firstSlideButton->setEnabled(steps.back);
        nextSlideButton->setEnabled(steps.forward);
        lastSlideButton->setEnabled(steps.forward);
        strip->refresh();
    }
    updateSlideCounter();
    // Each change starts the 200 ms afresh, so quick leafing moves the focus into the page once,
    // after the last step. Picture slides start no timer, as there is no page to focus.
    if (frame->slideType == QLatin1String("HTML")) {
        focusTimer->stop();
        focusTimer->start();
    }
}

QAction *PresentationWindow::addSlideKey(const char *name, const QKeySequence &key, Qt::ShortcutContext context,
                                         SlideStep step)
{
    // The action has no effect until it is added to a widget, which createSlideKeys does; the
    // widget and the context together decide where the key works.
    auto *action = new QAction(this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    action->setShortcutContext(context);
    connect(action, &QAction::triggered, this, [this, step] { stepByKey(step); });
    return action;
}

// The web view keeps the keys it is given: only shortcuts of the window reach the slides while the page has the
// focus. They stay enabled at the ends, so that a key there does nothing rather than scroll the page.
void PresentationWindow::createSlideKeys()
{
    previousSlideAction = addSlideKey("previousSlideAction", QKeySequence(Qt::ALT | Qt::Key_Left), Qt::WindowShortcut,
                                      SlideStep::Previous);
    nextSlideAction =
        addSlideKey("nextSlideAction", QKeySequence(Qt::ALT | Qt::Key_Right), Qt::WindowShortcut, SlideStep::Next);
    firstSlideAction =
        addSlideKey("firstSlideAction", QKeySequence(Qt::ALT | Qt::Key_Home), Qt::WindowShortcut, SlideStep::First);
    lastSlideAction =
        addSlideKey("lastSlideAction", QKeySequence(Qt::ALT | Qt::Key_End), Qt::WindowShortcut, SlideStep::Last);
    addActions({previousSlideAction, nextSlideAction, firstSlideAction, lastSlideAction});
    // Page Up and Page Down change slides only while the page or the picture has the focus.
    // Elsewhere in the window they keep their usual meaning.
    pageUpSlideAction = addSlideKey("pageUpSlideAction", QKeySequence(Qt::Key_PageUp), Qt::WidgetWithChildrenShortcut,
                                    SlideStep::Previous);
    pageDownSlideAction = addSlideKey("pageDownSlideAction", QKeySequence(Qt::Key_PageDown),
                                      Qt::WidgetWithChildrenShortcut, SlideStep::Next);
    for (QWidget *slide : {static_cast<QWidget *>(frame->pagePanel), static_cast<QWidget *>(frame->picturePanel)})
        slide->addActions({pageUpSlideAction, pageDownSlideAction});
}

void PresentationWindow::setUpKeyboardButton(QToolButton *button)
{
    // Replaces the focus policy set in stripButton. The list matters as much as the filter:
    // eventFilter gives the focus mark and the Enter key only to buttons found in it.
    button->setFocusPolicy(Qt::TabFocus);
    button->installEventFilter(this);
    m_keyboardButtons.append(button);
}

// Enter and Return press a focused button as Space does; Space stays the button's own while it has the focus, not
// the main window's minimising of the presentation windows.
bool PresentationWindow::handleButtonKey(QToolButton *button, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Enter on the number pad carries the keypad modifier, so that one is ignored. With Ctrl, Alt
    // or Shift the key is not a press of the button and passes on.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Accepting the override makes Qt deliver the key as an ordinary press instead of running a
    // shortcut. False is returned all the same, since the press itself is still to come: Enter is
    // then handled below and Space by the button.
    if (event->type() == QEvent::ShortcutOverride) {
        if (enter || key->key() == Qt::Key_Space)
            event->accept();
        return false;
    }
    if (!enter)
        return false;
    button->click();
    return true;
}

void PresentationWindow::stepByKey(SlideStep step)
{
    const bool back = step == SlideStep::Previous || step == SlideStep::First;
    // The frame's own actions are asked because the strip's buttons are not kept up to date when
    // the strip is hidden. One check serves two steps: if there is a previous slide, the first can
    // be reached too.
    if (!(back ? frame->previousAction : frame->nextAction)->isEnabled())
        return;
    // The frame keeps the keyboard on the slide when the page gives way to a picture or back.
    switch (step) {
    case SlideStep::Previous:
        showPreviousSlide();
        break;
    case SlideStep::Next:
        showNextSlide();
        break;
    case SlideStep::First:
        showFirstSlide();
        break;
    case SlideStep::Last:
        showLastSlide();
        break;
    }
}

// Tab goes from the slide to the strip, its buttons, then "Wstecz" and "Dalej", and round to the slide. The web
// view's own focus widget comes and goes with its page, so the order is kept here rather than in the focus chain.
QList<QWidget *> PresentationWindow::tabStops() const
{
    return {frame->browser,      frame->picturePanel,   strip,
            previousSlideButton, firstSlideButton,      nextSlideButton,
            lastSlideButton,     frame->previousButton, frame->nextButton,
            savePdfButton};
}

// Starts from the stop that has the focus or contains the widget that has it, which is how the
// inner widget of the web view counts as the browser. If the focus is on none of the stops, Qt's
// own order applies.
bool PresentationWindow::focusNextPrevChild(bool next)
{
    const QList<QWidget *> stops = tabStops();
    const QWidget *focused = QApplication::focusWidget();
    const auto holds = [focused](const QWidget *stop) {
        return focused && (stop == focused || stop->isAncestorOf(focused));
    };
    const auto current = std::find_if(stops.cbegin(), stops.cend(), holds);
    if (current == stops.cend())
        return QWidget::focusNextPrevChild(next);
    const qsizetype count = stops.size();
    const qsizetype start = current - stops.cbegin();
    // Going back is going forward by the rest of the circle: with 10 stops, one step back from 0
    // is (0 + 9) % 10 = 9. Hidden and disabled stops are passed over. If no other stop is free,
    // the focus stays put and the key counts as handled.
    for (qsizetype step = 1; step < count; ++step) {
        QWidget *stop = stops.at((start + (next ? step : count - step)) % count);
        if (stop->isVisible() && stop->isEnabled()) {
            stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

void PresentationWindow::updateSlideCounter()
{
    const FbQuery *slides = frame->slidesQuery;
    const bool any = slides->isOpen() && !slides->isEmpty();
    const QString counter =
        any ? tr("Slajd %1 z %2").arg(slides->asInteger(QStringLiteral("KOLEJ"))).arg(slides->recordCount())
            : QString();
    // Unchanged text is left alone, so that assistive programs are not told of a change that did
    // not happen.
    if (counter == slideCounter->text())
        return;
    // The label tells a screen reader of its new text itself; the strip, where the arrow keys change the slide, and
    // the picture say it in their descriptions.
    slideCounter->setText(counter);
    strip->setAccessibleDescription(counter);
    frame->picturePanel->setAccessibleDescription(counter);
}

// This and the three steps after it only move the record; the rest follows through slideChanged.
// They do not look for the ends themselves: the buttons are disabled there, and stepByKey checks
// beforehand.
void PresentationWindow::showPreviousSlide()
{
    frame->slidesQuery->prior();
}

void PresentationWindow::showFirstSlide()
{
    frame->slidesQuery->first();
}

void PresentationWindow::showNextSlide()
{
    frame->slidesQuery->next();
}

void PresentationWindow::showLastSlide()
{
    frame->slidesQuery->last();
}

void PresentationWindow::pointerOverStrip(QPoint pos)
{
    const FbQuery *slides = frame->slidesQuery;
    const int position = strip->currentPosition();
    // The order is read only when the current slide is visible in the strip. Otherwise position is
    // -1, slideOrderAt gives nothing, and the strip shows a plain arrow without a hint.
    const std::optional<int> order = strip::slideOrderAt(pos.x(), strip->panelWidth(), strip->shown(), position,
                                                    position < 0 ? 0 : slides->asInteger(QStringLiteral("KOLEJ")));
    if (!order) {
        strip->setCursor(Qt::ArrowCursor);
        QToolTip::hideText();
        strip->setToolTip(QString());
        return;
    }
    // Moves come in quick succession, mostly over the same slide, so the names are searched only
    // when their record is not already the right one.
    if (slideNamesQuery->isOpen() && !slideNamesQuery->isEmpty() && slideNamesQuery->asInteger(QStringLiteral("KOLEJ")) != *order)
        slideNamesQuery->locate(QStringLiteral("KOLEJ"), *order);
    const QString name = slideNamesQuery->isOpen() ? slideNamesQuery->asString(QStringLiteral("NAZWA")) : QString();
    strip->setToolTip(name);
    QToolTip::showText(strip->mapToGlobal(pos), name, strip);
    strip->setCursor(Qt::PointingHandCursor);
}

// The current slide needs no name, so a hint left from a neighbouring slide is taken away.
void PresentationWindow::pointerOverCurrentSlide()
{
    QToolTip::hideText();
    strip->setToolTip(QString());
}

bool PresentationWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Remembers the widget reached with Tab, so that clickIntoPage does not pull the focus away
    // from it. Coming back to the window or closing a menu only returns the focus to where it was
    // and so leaves the memory alone; a click or any other reason clears it.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            m_tabbedTo = static_cast<QWidget *>(watched);
        else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_tabbedTo = nullptr;
    }
    if (auto *button = qobject_cast<QToolButton *>(watched); button && m_keyboardButtons.contains(button)) {
        // The style's own mark on a flat button is faint: a clear one over the button as the style drew it.
        if (event->type() == QEvent::Paint && button->hasFocus()) {
            // Calling event directly lets the button draw without coming through this filter
            // again, and the cast is needed because QObject has it public. Returning true
            // afterwards stops a second drawing that would cover the mark.
            static_cast<QObject *>(button)->event(event);
            QPainter painter(button);
            drawFocusMark(painter, button->rect(), button->palette());
            return true;
        }
        return handleButtonKey(button, event) || QWidget::eventFilter(watched, event);
    }
    if (watched == strip && event->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (strip->onCurrentPictures(pos))
            pointerOverCurrentSlide();
        else
            pointerOverStrip(pos);
    }
    return QWidget::eventFilter(watched, event);
}

void PresentationWindow::focusPage()
{
    clickIntoPage();
}

// The page takes the keyboard once the window is active, but not in the middle of a drag with the left button.
void PresentationWindow::clickIntoPage()
{
    // Leaves the timer running, so the attempt is repeated until the button is released. Past this
    // point the timer is stopped and the attempt is the last one, whether or not the page gets the
    // focus.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        return;
    focusTimer->stop();
    if (!isActiveWindow())
        return;
    if (m_tabbedTo && m_tabbedTo->hasFocus())
        return;
    frame->browser->setFocus(Qt::OtherFocusReason);
}

void PresentationWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Runs when the window loses activation as well as when it gains it; only the focus timer
    // below is limited to gaining it.
    m_shell->selectActiveInWindowList();
    if (isActiveWindow() && frame->slideType == QLatin1String("HTML")) {
        // At most one focus click is pending in the whole program.
        m_shell->stopFocusTimers();
        focusTimer->start();
    }
}

// The window never closes by itself: the main window takes it out of its list and destroys it.
void PresentationWindow::closeEvent(QCloseEvent *event)
{
    // Refusing the event keeps Qt from hiding the window on its own; the steps below wind it down
    // instead.
    event->ignore();
    focusTimer->stop();
    slideNamesQuery->close();
    frame->stop();
    // Must stay last, as the window may be destroyed as a result; no member may be used after it.
    m_shell->removePresentationWindow(presentationNumber);
}

} // namespace kolva
