#include "moduletabs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva {

namespace {

const char *const kTabStyle = R"(
QToolButton, QLabel { font-weight: bold; }
QToolButton {
    padding: 0;
    border: 1px solid #9aa9b1; border-radius: 4px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e3ecee);
}
QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #cfe8e6); }
QToolButton:checked {
    color: #ffffff; border-color: #12344a;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1f6f78, stop:1 #12344a);
}
)";

} // namespace

ModuleTabs::ModuleTabs(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    m_bar = new QWidget(this);
    m_bar->setStyleSheet(QString::fromLatin1(kTabStyle));
    m_barLayout = new QHBoxLayout(m_bar);
    m_barLayout->setContentsMargins(2, 2, 2, 0);
    m_barLayout->setSpacing(4);
    m_barLayout->addStretch(1);
    m_stack = new QStackedWidget(this);
    m_stack->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    layout->addWidget(m_bar);
    layout->addWidget(m_stack, 1);
    connect(m_stack, &QStackedWidget::currentChanged, this, [this](int index) {
        updateButtons();
        emit currentChanged(index);
    });
}

int ModuleTabs::addTab(QWidget *page, const QIcon &icon, const QString &text)
{
    // The caption wraps beside the picture, so the button carries its own labels instead of the button text.
    auto *button = new QToolButton(m_bar);
    button->setObjectName(page->objectName() + QStringLiteral("Button"));
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setProperty("caption", text);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(6);
    auto *picture = new QLabel(button);
    picture->setPixmap(icon.pixmap(48, 48));
    auto *caption = new QLabel(text, button);
    caption->setObjectName(QStringLiteral("caption"));
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignCenter);
    for (QLabel *label : {picture, caption}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        row->addWidget(label);
    }
    row->setStretch(1, 1);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(190, 54);
    m_barLayout->insertWidget(m_buttons.size(), button);
    const int index = m_stack->addWidget(page);
    m_buttons.append(button);
    connect(button, &QToolButton::clicked, this, [this, page] {
        setCurrentWidget(page);
        updateButtons(); // a click on the button of the current page must not release it
    });
    updateButtons();
    return index;
}

int ModuleTabs::count() const
{
    return m_stack->count();
}

QWidget *ModuleTabs::widget(int index) const
{
    return m_stack->widget(index);
}

int ModuleTabs::indexOf(QWidget *page) const
{
    return m_stack->indexOf(page);
}

QString ModuleTabs::tabText(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index]->property("caption").toString() : QString();
}

QToolButton *ModuleTabs::tabButton(int index) const
{
    return m_buttons.value(index);
}

void ModuleTabs::setTabVisible(int index, bool visible)
{
    if (index >= 0 && index < m_buttons.size())
        m_buttons[index]->setVisible(visible);
}

bool ModuleTabs::isTabVisible(int index) const
{
    return index >= 0 && index < m_buttons.size() && !m_buttons[index]->isHidden();
}

int ModuleTabs::currentIndex() const
{
    return m_stack->currentIndex();
}

QWidget *ModuleTabs::currentWidget() const
{
    return m_stack->currentWidget();
}

void ModuleTabs::setCurrentIndex(int index)
{
    m_stack->setCurrentIndex(index);
}

void ModuleTabs::setCurrentWidget(QWidget *page)
{
    m_stack->setCurrentWidget(page);
}

void ModuleTabs::updateButtons()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        const bool current = i == m_stack->currentIndex();
        m_buttons[i]->setChecked(current);
        if (auto *caption = m_buttons[i]->findChild<QLabel *>(QStringLiteral("caption"))) {
            caption->setStyleSheet(current ? QStringLiteral("background: transparent; border: none; color: white;")
                                           : QStringLiteral("background: transparent; border: none; color: #12344a;"));
        }
    }
}

} // namespace kolva
