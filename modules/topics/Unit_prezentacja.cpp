#include "Unit_prezentacja.h"

#include "Unit_prezent.h"
#include "appcontext.h"
#include "fbdatabase.h"
#include "shell.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace kolva {

QRect PlacePresentationWindow(QSize outer, QSize frame, int toolBarHeight, int stripHeight, QRect mainWindow,
                              QRect workArea)
{
    int width = outer.width() - frame.width() + 800;
    if (width > workArea.width() + 50)
        width = workArea.width() - 50;
    int height = outer.height() - frame.height() - toolBarHeight + stripHeight + 600;
    if (height > workArea.height() + 50)
        height = workArea.height() - 50;
    int left = mainWindow.left() + mainWindow.width();
    if (left + width > workArea.width())
        left = workArea.width() - width;
    if (left < 0)
        left = 0;
    int top = mainWindow.top() + 24;
    if (top + height > workArea.height())
        top = workArea.height() - height;
    if (top < 20)
        top = 20;
    return QRect(left, top, width, height);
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
    layout->setSpacing(2);
    Frame_Prezent1 = new TFrame_Prezent(context, shell, this);
    Frame_Prezent1->setObjectName(QStringLiteral("Frame_Prezent1"));
    Frame_Prezent1->slideChanged = [this] { SlideChanged(); };
    layout->addWidget(Frame_Prezent1, 1);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(96);
    layout->addWidget(Panel1);

    aMinimalizuj = new QAction(this);
    aMinimalizuj->setObjectName(QStringLiteral("aMinimalizuj"));
    aMinimalizuj->setShortcut(QKeySequence(Qt::Key_Escape));
    aMinimalizuj->setShortcutContext(Qt::WindowShortcut);
    addAction(aMinimalizuj);
    connect(aMinimalizuj, &QAction::triggered, this, &QWidget::showMinimized);

    timer_FocusNaWB = new QTimer(this);
    timer_FocusNaWB->setObjectName(QStringLiteral("timer_FocusNaWB"));
    timer_FocusNaWB->setInterval(200);
}

TForm_Prezentacja::~TForm_Prezentacja() = default;

void TForm_Prezentacja::OpenInWindow(const QString &module, int id, int slideId, bool withStrip)
{
    Panel1->setVisible(withStrip);
    PlaceWindow();
    show();
    if (!m_started) {
        Frame_Prezent1->Start();
        m_started = true;
    }
    const QString name = Frame_Prezent1->LoadPresentation(module, id, slideId, QString(), QString());
    setWindowTitle(name + QStringLiteral("  [") + QString::number(presentationNumber) + QLatin1Char(']'));
}

void TForm_Prezentacja::PlaceWindow()
{
    QRect workArea(0, 0, 1024, 768);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        workArea = screen->availableGeometry();
    // Before the first show the children have no sizes yet: lay them out so that the frame's share is known.
    layout()->activate();
    const QRect mainWindow = m_shell->mainWindowGeometry();
    const QRect place =
        PlacePresentationWindow(frameGeometry().size(), Frame_Prezent1->size(),
                                Frame_Prezent1->ToolBar1->sizeHint().height(), Panel1->height(), mainWindow, workArea);
    const QSize frameExtra = frameGeometry().size() - size();
    move(place.topLeft());
    resize(place.size() - frameExtra);
}

void TForm_Prezentacja::SlideChanged()
{
    if (Frame_Prezent1->slideType == QLatin1String("HTML")) {
        timer_FocusNaWB->stop();
        timer_FocusNaWB->start();
    }
}

void TForm_Prezentacja::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        m_shell->SelectActiveInWindowList();
}

// The window never closes by itself: the main window takes it out of its list and destroys it.
void TForm_Prezentacja::closeEvent(QCloseEvent *event)
{
    event->ignore();
    timer_FocusNaWB->stop();
    Frame_Prezent1->Stop();
    m_shell->RemovePresentation(presentationNumber);
}

} // namespace kolva
