#pragma once

#include <QIcon>
#include <QTabBar>
#include <QWidget>

class QStackedWidget;

namespace kolva {

// The module tabs: Qt's tab bar, each tab drawn as a raised button with a picture and a caption that wraps. A tab
// can be hidden while its page is the current one; then no tab is selected, and the keyboard starts from the first
// shown tab. Screen readers see a tab list whose tabs say which one is selected and switch the page when pressed.
class ModuleTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit ModuleTabBar(QWidget *parent = nullptr);

    // The tab the keyboard acts on: the current one, or the first shown one while the current tab is hidden.
    int focusTab() const;
    int hoveredTab() const { return m_hovered; }
    // True while a key on the tabs is changing the current tab.
    bool turningByKeyboard() const { return m_turningByKeyboard; }

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int shownTab(int from, int step) const;
    void announceSelection(int index);

    int m_hovered = -1;
    int m_selected = -1;
    bool m_turningByKeyboard = false;
};

// Pages switched by the module tabs.
class ModuleTabs : public QWidget
{
    Q_OBJECT
public:
    explicit ModuleTabs(QWidget *parent = nullptr);

    int addTab(QWidget *page, const QIcon &icon, const QString &text);
    int count() const;
    QWidget *widget(int index) const;
    int indexOf(QWidget *page) const;
    QString tabText(int index) const;
    ModuleTabBar *tabBar() const { return m_bar; }
    void setTabVisible(int index, bool visible);
    bool isTabVisible(int index) const;

    int currentIndex() const;
    QWidget *currentWidget() const;
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget *page);

signals:
    void currentChanged(int index);

private:
    ModuleTabBar *m_bar = nullptr;
    QStackedWidget *m_stack = nullptr;
};

} // namespace kolva
