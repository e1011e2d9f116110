#pragma once

#include <QImage>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <optional>

class QAction;
class QFrame;
class QKeySequence;
class QLabel;
class QPainter;
class QTimer;
class QToolButton;

namespace kolva {

class PagePdfWriter;
class PageRest;

struct AppContext;
class FbQuery;
class Shell;
class PresentationFrame;

// Where a presentation window goes: its frame 800 x 600 (less the tool bar, plus the strip) unless the work area
// limits it, just right of the main window and 24 pixels lower, kept inside the work area.
QRect placePresentationWindow(QSize outer, QSize frame, int toolBarHeight, int stripHeight, QRect mainWindow,
                              QRect workArea);

// The thumbnail strip's arithmetic.
namespace strip {

constexpr int kMaxColumns = 8;
constexpr int kThumbnailWidth = 94;
constexpr int kLeftButtons = 28;  // width of the panel with "Poprzedni" and "Pierwszy"
constexpr int kRightButtons = 30; // width of the panel with "Następny" and "Ostatni"

// Thumbnails visible at once: every slide, but no more than eight.
int columns(int slideCount);
// Width of each of the two spacers that centre the thumbnails, 94 pixels each, between the button panels; never
// negative, so a strip too narrow for all of them squeezes the thumbnails instead.
int spacer(int stripWidth, int columns);
// Width of one thumbnail panel when the grid between the buttons is gridWidth wide.
int panelWidth(int gridWidth, int columns);
// The first row (0-based) shown: the strip moves only as far as needed to keep the current row in view.
int firstRow(int current, int count, int columns, int previousFirst);
// Panels holding a slide, from the first row shown.
int shown(int first, int count, int columns);

// The ways the strip can move: back ("Poprzedni", "Pierwszy") unless the slide has the lowest KOLEJ, forward
// ("Następny", "Ostatni") unless it has the highest.
struct Steps
{
    bool back = false;
    bool forward = false;
    bool operator==(const Steps &other) const { return back == other.back && forward == other.forward; }
};
Steps stepsFor(bool anySlide, int order, int firstOrder, int lastOrder);

// KOLEJ of the slide under x in the grid, counted from the current slide's panel (the KOLEJ values of a
// presentation run without gaps); none right of the last panel shown.
std::optional<int> slideOrderAt(int x, int panelWidth, int shown, int currentPosition, int currentOrder);

} // namespace strip

// The film strip of slide thumbnails under a presentation window's slides: a window of consecutive slides of the
// slide query, the current one on white, each thumbnail read from the MINIATURA column as a Windows bitmap.
class ThumbnailStrip : public QWidget
{
    Q_OBJECT
public:
    explicit ThumbnailStrip(QWidget *parent = nullptr);

    void bind(FbQuery *slides);
    void setColumns(int columns);
    int columns() const { return m_columns; }
    int firstRow() const { return m_first; }
    int shown() const;
    int panelWidth() const;
    // Position of the current slide's panel among the panels shown, -1 when it has none.
    int currentPosition() const;
    // The thumbnail's place inside the panel at position.
    QRect thumbnailRect(int position) const;
    // Whether point lies on the pictures of the current slide's panel (its perforation and thumbnail).
    bool onCurrentPictures(QPoint point) const;
    // The decoded thumbnail of a panel, null when its slide has none.
    QImage thumbnail(int position) const;
    // Follows the slide query's current row.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect panelRect(int position) const;
    void paintFocusMark(QPainter &painter);

    FbQuery *m_slides = nullptr;
    int m_columns = 1;
    int m_first = 0;
    QVector<QImage> m_thumbnails; // of the panels shown, from m_first
    int m_thumbnailsFirst = -1;
    QImage m_perforation;
};

// A presentation opened by a link in a window of its own, on top of the main window.
class PresentationWindow : public QWidget
{
    Q_OBJECT
public:
    PresentationWindow(AppContext &context, Shell *shell, QWidget *parent = nullptr);
    ~PresentationWindow() override;

    int presentationNumber = 0;
    QString presentationKey;

    PresentationFrame *frame = nullptr;
    QWidget *topLine = nullptr;
    QFrame *stripPanel = nullptr; // the thumbnail strip
    QWidget *stripTopLine = nullptr;
    QWidget *stripBottomLine = nullptr;
    QWidget *stripRow = nullptr;
    QWidget *backButtons = nullptr;
    QWidget *forwardButtons = nullptr;
    QToolButton *previousSlideButton = nullptr;
    QToolButton *firstSlideButton = nullptr;
    QToolButton *nextSlideButton = nullptr;
    QToolButton *lastSlideButton = nullptr;
    ThumbnailStrip *strip = nullptr;
    QAction *minimizeAction = nullptr;
    // The slide keys: Alt with Left, Right, Home or End anywhere in the window, PageUp and PageDown on the slide.
    QAction *previousSlideAction = nullptr;
    QAction *nextSlideAction = nullptr;
    QAction *firstSlideAction = nullptr;
    QAction *lastSlideAction = nullptr;
    QAction *pageUpSlideAction = nullptr;
    QAction *pageDownSlideAction = nullptr;
    // "Slajd n z m", in the tool bar over the slide.
    QLabel *slideCounter = nullptr;
    // "Zapisz jako PDF": every slide, one a page (Ctrl+S).
    QAction *savePdfAction = nullptr;
    QToolButton *savePdfButton = nullptr;
    PagePdfWriter *pdfWriter = nullptr;
    PageRest *pageRest = nullptr;
    QTimer *focusTimer = nullptr;
    FbQuery *slideNamesQuery = nullptr;

    void open(const QString &module, int id, int slideId, bool withStrip);
    void slideChanged();
    void layoutStrip();

    void showPreviousSlide();
    void showFirstSlide();
    void showNextSlide();
    void showLastSlide();
    enum class SlideStep
    {
        Previous,
        Next,
        First,
        Last
    };
    // A slide key: the same move as the buttons, none where the buttons are disabled; the focus stays on the slide.
    void stepByKey(SlideStep step);
    void pointerOverStrip(QPoint pos);
    void pointerOverCurrentSlide();
    void focusPage();
    void saveAsPdf();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void createSlideKeys();
    QAction *addSlideKey(const char *name, const QKeySequence &key, Qt::ShortcutContext context, SlideStep step);
    void setUpKeyboardButton(QToolButton *button);
    bool handleButtonKey(QToolButton *button, QEvent *event);
    void updateSlideCounter();
    QList<QWidget *> tabStops() const;
    void placeWindow();
    void openSlideNames(const QString &module, int id);
    void clickIntoPage();
    bool stripShown() const;

    AppContext &m_context;
    Shell *m_shell;
    QList<QToolButton *> m_keyboardButtons;
    // The control the user last reached with Tab; the focus click leaves it the focus.
    QWidget *m_tabbedTo = nullptr;
    bool m_started = false;
    QString m_presentationName;
};

} // namespace kolva
