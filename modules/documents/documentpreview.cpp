#include "documentpreview.h"

#include "previewgeometry.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva {

namespace {

constexpr int kWheelStep = 20;
constexpr int kZoomStep = 10;

QToolButton *toolButton(QToolBar *bar, const char *name, const QString &icon)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    return button;
}

// Sets a scroll bar quietly: only the user's moves (and the wheel) move the picture.
void setBar(QScrollBar *bar, int minimum, const preview::ScrollRange &range)
{
    const QSignalBlocker quiet(bar);
    // The bar's position runs up to the last place where a whole page still fits, as in a page-sized scroll bar.
    bar->setRange(minimum, qMax(minimum, range.maximum - range.page + 1));
    bar->setPageStep(qMax(1, range.page));
    bar->setValue(range.position);
}

QImage decodePicture(const QString &file)
{
    QImageReader reader(file);
    reader.setAutoTransform(false);
    QImage picture = reader.read();
    if (picture.isNull())
        return picture;
    // One format the scaler handles fast; a page without transparency needs no alpha.
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

} // namespace

PreviewImage::PreviewImage(QWidget *parent)
    : QWidget(parent)
{}

void PreviewImage::setBitmap(const QPixmap &bitmap)
{
    m_bitmap = bitmap;
    update();
}

void PreviewImage::paintEvent(QPaintEvent *)
{
    if (m_bitmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_bitmap);
}

DocumentPreview::DocumentPreview(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel2"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::Box);
    Panel4->setLineWidth(1);
    Panel4->setStyleSheet(QStringLiteral("#Panel4 { border: 1px solid #7A7A7A; }"));
    auto *grid = new QGridLayout(Panel4);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    Panel3 = new QWidget(Panel4);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAutoFillBackground(true);
    QPalette grey = Panel3->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    Panel3->setPalette(grey);
    Panel3->setMouseTracking(true);
    Panel3->setMinimumSize(1, 1);
    Image1 = new PreviewImage(Panel3);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMouseTracking(true);
    Image1->setGeometry(0, 0, 0, 0);
    ScrollBar2 = new QScrollBar(Qt::Vertical, Panel4);
    ScrollBar2->setObjectName(QStringLiteral("ScrollBar2"));
    ScrollBar2->setFixedWidth(preview::kBar);
    ScrollBar2->setFocusPolicy(Qt::NoFocus);
    ScrollBar2->setMinimum(1);
    Panel5 = new QWidget(Panel4);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFixedHeight(preview::kBar);
    auto *strip = new QHBoxLayout(Panel5);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, Panel5);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setFocusPolicy(Qt::NoFocus);
    Panel6 = new QWidget(Panel5);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFixedSize(preview::kBar, preview::kBar);
    strip->addWidget(ScrollBar1, 1);
    strip->addWidget(Panel6);
    grid->addWidget(Panel3, 0, 0);
    grid->addWidget(ScrollBar2, 0, 1);
    grid->addWidget(Panel5, 1, 0, 1, 2);
    // The viewport takes all room the bars leave, also while the vertical bar is hidden.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);
    layout->addWidget(Panel4, 1);

    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setFixedHeight(26);
    ToolBar2->setIconSize(QSize(16, 16));
    ToolBar2->setMouseTracking(true);
    btnLupaPlus = toolButton(ToolBar2, "btnLupaPlus", QStringLiteral(":/art/lupa_plus.png"));
    btnLupaPlus->setCheckable(true);
    btnLupaPlus->setToolTip(tr("Kliknięcie obrazu powiększa"));
    btnLupaMinus = toolButton(ToolBar2, "btnLupaMinus", QStringLiteral(":/art/lupa_minus.png"));
    btnLupaMinus->setCheckable(true);
    btnLupaMinus->setToolTip(tr("Kliknięcie obrazu pomniejsza"));
    ToolBar2->addSeparator();
    btnPodgladMinus = toolButton(ToolBar2, "btnPodgladMinus", QStringLiteral(":/art/zoom_out.png"));
    TrackBar1 = new QSlider(Qt::Horizontal, ToolBar2);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(preview::kMinZoom, preview::kMaxZoom);
    TrackBar1->setValue(20);
    TrackBar1->setSingleStep(5);
    TrackBar1->setPageStep(10);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(5);
    TrackBar1->setFocusPolicy(Qt::ClickFocus);
    TrackBar1->setFixedSize(75, 22);
    ToolBar2->addWidget(TrackBar1);
    btnPodgladPlus = toolButton(ToolBar2, "btnPodgladPlus", QStringLiteral(":/art/zoom_in.png"));
    ToolBar2->addSeparator();
    Label1 = new QLabel(QStringLiteral("20%"), ToolBar2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFixedSize(40, 22);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMouseTracking(true);
    ToolBar2->addWidget(Label1);
    Label2 = new QLabel(ToolBar2);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setMouseTracking(true);
    ToolBar2->addWidget(Label2);
    layout->addWidget(ToolBar2);

    timer_Podglad = new QTimer(this);
    timer_Podglad->setObjectName(QStringLiteral("timer_Podglad"));
    timer_Podglad->setSingleShot(true);
    timer_Podglad->setInterval(200);

    for (QObject *watched :
         {static_cast<QObject *>(Image1), static_cast<QObject *>(Panel3), static_cast<QObject *>(TrackBar1),
          static_cast<QObject *>(ToolBar2), static_cast<QObject *>(Label1), static_cast<QObject *>(Label2)})
        watched->installEventFilter(this);
    for (QToolButton *button : {btnLupaPlus, btnLupaMinus, btnPodgladMinus, btnPodgladPlus}) {
        button->setMouseTracking(true);
        button->installEventFilter(this);
    }

    connect(btnLupaPlus, &QToolButton::clicked, this, &DocumentPreview::btnLupaPlusClick);
    connect(btnLupaMinus, &QToolButton::clicked, this, &DocumentPreview::btnLupaMinusClick);
    connect(btnPodgladPlus, &QToolButton::clicked, this, &DocumentPreview::btnPodgladPlusClick);
    connect(btnPodgladMinus, &QToolButton::clicked, this, &DocumentPreview::btnPodgladMinusClick);
    connect(TrackBar1, &QSlider::valueChanged, this, &DocumentPreview::TrackBar1Change);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &DocumentPreview::ScrollBar1Change);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &DocumentPreview::ScrollBar2Change);
    connect(timer_Podglad, &QTimer::timeout, this, &DocumentPreview::timer_PodgladTimer);

    btnLupaPlusClick();
}

int DocumentPreview::zoom() const
{
    return TrackBar1->value();
}

bool DocumentPreview::plusMode() const
{
    return btnLupaPlus->isChecked();
}

QSize DocumentPreview::viewport() const
{
    return Panel3->size();
}

void DocumentPreview::ShowPicture(const QString &file, const QString &name)
{
    ReleasePicture();
    previewPicture = decodePicture(file);
    FitPreview();
    RenderPreview();
    Label2->setText(name);
}

void DocumentPreview::ReleasePicture()
{
    previewPicture = QImage();
    Image1->setBitmap(QPixmap());
}

void DocumentPreview::FitPreview()
{
    {
        const QSignalBlocker quiet(TrackBar1);
        TrackBar1->setValue(preview::FitZoom(previewPicture.width(), viewport().width()));
    }
    TrackBar1Change();
    if (Image1->height() > viewport().height() - preview::kBar)
        placeImage(QRect(QPoint(Image1->x(), preview::kMargin), Image1->size()));
}

void DocumentPreview::TrackBar1Change()
{
    const int percent = zoom();
    const QSize size = preview::ZoomedSize(previewPicture.size(), percent);
    const QPoint anchor =
        preview::ZoomAnchor(mouseOverPreview, QPoint(lastMouseX, lastMouseY), Image1->geometry(), viewport());
    placeImage(preview::Zoom(Image1->geometry(), size, anchor, viewport()));
    if (!timer_Podglad->isActive())
        timer_Podglad->start();
    Label1->setText(QString::number(percent) + QLatin1Char('%'));
    btnPodgladPlus->setEnabled(percent < preview::kMaxZoom);
    btnPodgladMinus->setEnabled(percent > preview::kMinZoom);
    UpdateScrollBars();
}

void DocumentPreview::placeImage(QRect rect)
{
    Image1->setGeometry(rect);
}

void DocumentPreview::UpdateScrollBars()
{
    const QRect image = Image1->geometry();
    const preview::ScrollRange horizontal = preview::ScrollRangeFor(image.width(), viewport().width(), image.left());
    setBar(ScrollBar1, 0, horizontal);
    Panel5->setVisible(horizontal.shown);
    const preview::ScrollRange vertical = preview::ScrollRangeFor(image.height(), viewport().height(), image.top());
    setBar(ScrollBar2, 1, vertical);
    ScrollBar2->setVisible(vertical.shown);
}

void DocumentPreview::Panel3Resize()
{
    placeImage(QRect(preview::ClampOffset(Image1->pos(), Image1->size(), viewport()), Image1->size()));
    UpdateScrollBars();
}

void DocumentPreview::RenderPreview()
{
    const QSize size = Image1->size();
    if (previewPicture.isNull() || size.isEmpty()) {
        Image1->setBitmap(QPixmap());
        return;
    }
    const QImage scaled = size == previewPicture.size()
                              ? previewPicture
                              : previewPicture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Image1->setBitmap(QPixmap::fromImage(scaled));
}

void DocumentPreview::timer_PodgladTimer()
{
    timer_Podglad->stop();
    RenderPreview();
}

void DocumentPreview::btnLupaPlusClick()
{
    btnLupaPlus->setChecked(true);
    btnLupaMinus->setChecked(false);
    Image1->setCursor(QCursor(QPixmap(QStringLiteral(":/art/cur_lupa_plus.png")), 13, 13));
}

void DocumentPreview::btnLupaMinusClick()
{
    btnLupaPlus->setChecked(false);
    btnLupaMinus->setChecked(true);
    Image1->setCursor(QCursor(QPixmap(QStringLiteral(":/art/cur_lupa_minus.png")), 13, 13));
}

void DocumentPreview::setZoom(int percent)
{
    TrackBar1->setValue(preview::BoundZoom(percent));
}

void DocumentPreview::btnPodgladPlusClick()
{
    setZoom(zoom() + kZoomStep);
}

void DocumentPreview::btnPodgladMinusClick()
{
    setZoom(zoom() - kZoomStep);
}

void DocumentPreview::Image1MouseDown()
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    setZoom(zoom() + (plusMode() ? kZoomStep : -kZoomStep));
}

void DocumentPreview::ScrollBar1Change()
{
    placeImage(QRect(QPoint(preview::kBar - ScrollBar1->value(), Image1->y()), Image1->size()));
}

void DocumentPreview::ScrollBar2Change()
{
    placeImage(QRect(QPoint(Image1->x(), preview::kBar - ScrollBar2->value()), Image1->size()));
}

void DocumentPreview::HandleWheel(int delta, Qt::KeyboardModifiers modifiers)
{
    if (TrackBar1->hasFocus())
        TrackBar1->clearFocus();
    if (!mouseOverPreview)
        return;
    if (modifiers & Qt::ControlModifier) {
        setZoom(zoom() + (delta >= 0 ? -kZoomStep : kZoomStep));
        return;
    }
    if (ScrollBar2->isHidden())
        return;
    // Down only while the bar is short of its end (its last place less one).
    const int end = ScrollBar2->maximum() - 1;
    if (delta > 0)
        ScrollBar2->setValue(ScrollBar2->value() - kWheelStep);
    else if (ScrollBar2->value() < end)
        ScrollBar2->setValue(ScrollBar2->value() + kWheelStep);
}

void DocumentPreview::trackPointerOver(QObject *control)
{
    mouseOverPreview = control == Panel3 || control == Image1;
}

bool DocumentPreview::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched == Image1) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            lastMouseX = pos.x();
            lastMouseY = pos.y();
        }
        trackPointerOver(watched);
        break;
    case QEvent::MouseButtonPress:
        if (watched == Image1) {
            Image1MouseDown();
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        // A quick second click is one more zoom step, as every press is.
        if (watched == Image1) {
            Image1MouseDown();
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (watched == TrackBar1)
            mouseOverPreview = false;
        break;
    case QEvent::Resize:
        if (watched == Panel3)
            Panel3Resize();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kolva
