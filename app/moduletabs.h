#pragma once

#include <QIcon>
#include <QWidget>

class QHBoxLayout;
class QStackedWidget;
class QToolButton;

namespace kolva {

// Pages with their tabs drawn as a row of buttons. A page whose button is hidden can still be the current page; then
// no button is down.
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
    QToolButton *tabButton(int index) const;
    void setTabVisible(int index, bool visible);
    bool isTabVisible(int index) const;

    int currentIndex() const;
    QWidget *currentWidget() const;
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget *page);

signals:
    void currentChanged(int index);

private:
    void updateButtons();

    QWidget *m_bar = nullptr;
    QHBoxLayout *m_barLayout = nullptr;
    QStackedWidget *m_stack = nullptr;
    QVector<QToolButton *> m_buttons;
};

} // namespace kolva
