/*
 * Declares the form that takes a user through a test: a stacked widget with three sheets, the
 * widgets on them, and the handlers that react to buttons, answers and the timer. The progress of
 * the test is kept in one TestRun object inside the form, which outsiders can read through run()
 * but not change. The form opens and closes the wrong-answers window through two callbacks, and
 * reviewQuestion is the way back from that window into the form.
 */
#pragma once

#include "moduleform.h"
#include "testengine.h"

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace kolva {

class FbQuery;

// "Testy sprawdzające": the tree of tests beside a group's entries or the start, question and summary pages.
class TForm_TESTY : public ModuleForm
{
    Q_OBJECT
public:
    TForm_TESTY(AppContext &context, Shell *shell, QWidget *parent = nullptr);

    // FbQuery is only forward-declared here, so code that uses these pointers has to include its
    // header.
    FbQuery *sqlTematy = nullptr;
    FbQuery *sqlQuery1 = nullptr;
    FbQuery *sqlPytania = nullptr;

    QStackedWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QWidget *TabSheet3 = nullptr;
    // start page
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QToolButton *btnStart = nullptr;
    // question page
    QLabel *Label11 = nullptr;
    QLabel *LabelPytanie = nullptr;
    // The empty braces make every pointer null until it is assigned; a std::array member without
    // them would start with indeterminate pointers.
    std::array<QFrame *, 4> PanelOdp{};
    std::array<QLabel *, 4> ImageOdp{};
    std::array<QLabel *, 4> LabelLitera{};
    std::array<QLabel *, 4> LabelOdp{};
    QPushButton *btnWstecz = nullptr;
    QPushButton *btnDalej = nullptr;
    QPushButton *btnZatwierdz = nullptr;
    QPushButton *btnPodpowiedz = nullptr;
    QPushButton *btnZakoncz = nullptr;
    QLabel *Label17 = nullptr;
    QLabel *Panel4 = nullptr; // the error counter
    QCheckBox *cbxDzwieki = nullptr;
    QLabel *Label15 = nullptr;
    QLabel *Label16 = nullptr;
    QTimer *timer_NowePytanie = nullptr;
    // summary page
    QLabel *Label12 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label13 = nullptr;
    QLabel *Label14 = nullptr;
    QFrame *Panel6 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *Image3 = nullptr;
    QLabel *Image4 = nullptr;
    QLabel *Image5 = nullptr;
    QPushButton *btnPokazBledneOdpowiedzi = nullptr;
    QPushButton *btnTestPowtorz = nullptr;
    QPushButton *btnTestNastepny = nullptr;

    // A reference to the form's own object: it shows later changes too, and must not be kept
    // longer than the form.
    const TestRun &run() const { return m_run; }
    int poolSize = 0;
    // The wrong-answers window: shown with the test's name and the wrong answers.
    std::function<void(const QString &testName, const NameValueList &wrongAnswers)> showWrongAnswers;
    // Empty until assigned, like showWrongAnswers. Calling an empty std::function throws
    // std::bad_function_call, so test it first.
    std::function<void()> closeWrongAnswers;

    void PrepareTest(int testId, const QString &name);
    void btnStartClick();
    void chooseAnswer(int index);
    void confirmAnswer(int index);
    void btnZatwierdzClick();
    void btnDalejClick();
    void btnWsteczClick();
    void btnPodpowiedzClick();
    void btnZakonczClick();
    void timer_NowePytanieTimer();
    void btnTestPowtorzClick();
    void btnTestNastepnyClick();
    void btnPokazBledneOdpowiedziClick();
    // Review from the wrong-answers list: the question at that position, or the summary.
    void reviewQuestion(int position);
    void showSummary();
    void TabSheet3Resize();

protected:
    void startModule() override;
    void stopModule() override;
    void displayNode(QTreeWidgetItem *node) override;
    bool TreeView1Changing() override;
    // The comparison is exact: "G" gives 0, while "g", an empty type or anything else gives 3.
    int gridKind(const QString &type) const override { return type == QLatin1String("G") ? 0 : 3; }
    bool focusTreeWhenSwitchedOn() const override { return false; }
    bool focusTreeForOpenedGroups() const override { return true; }
    // Sees only the events of objects on which this form was installed as a filter. Returning true
    // keeps an event from its target.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createStartPage();
    void createQuestionPage();
    void createSummaryPage();
    void showQuestion();
    void FinishTest();
    void stopRun();

    // Held by value, so testengine.h has to be included above; a forward declaration would not do.
    TestRun m_run;
};

} // namespace kolva
