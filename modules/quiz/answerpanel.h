#pragma once

#include <QFrame>

namespace kolva {

// One of the four answers of the question page: a coloured panel that takes the keyboard focus, draws a frame while
// it has it, and tells a screen reader it is a radio button named after its answer, checked when it is the chosen one.
class AnswerPanel : public QFrame
{
    Q_OBJECT
public:
    AnswerPanel(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }
    bool isChosen() const { return m_chosen; }
    // Screen readers hear about the change.
    void setChosen(bool chosen);
    // A screen reader's "press": the same as a click on the answer.
    void press();

signals:
    void pressed(int index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_index;
    bool m_chosen = false;
};

} // namespace kolva
