#pragma once

#include "slidesearch.h"
#include "learnerstore.h"
#include "treelistmodule.h"

#include <optional>

namespace kolva {

class PresentationFrame;

// A topic module: the tree of groups and presentations beside the group's children or the presentation's slides.
// The definitions and tips modules differ only in their tables, names and one focus detail.
class TopicModule : public TreeListModule
{
    Q_OBJECT
public:
    // module: "PRAKTYK" or "RADY"; code: "PR" or "WR" in link commands.
    TopicModule(AppContext &context, Shell *shell, const QString &module, const QString &code, QWidget *parent);

    FbQuery *treeQuery = nullptr;
    FbQuery *wholeTreeQuery = nullptr; // every node at once, to build the tree
    FbQuery *searchQuery = nullptr;
    PresentationFrame *presentation = nullptr;
    QString phrase;

    // Selects the topic and opens its presentation at the slide (0: the first); false when the topic is not in the
    // tree or the slide is not in the presentation.
    bool showTopic(int topicId, int slideId);
    // "OR0_PR_<topic>_<slide>" (or "OR0_WR_...") for what the module shows; empty when no node is selected.
    QString currentTopicLink() const;

    // The name a row must have for its group to be left out of the normal tree.
    static QString relatedTopicsName();
    // The module's tree, with the group of related topics or without it.
    NodeForest topicForest(bool includeRelated) const;
    void buildTopicTree(bool includeRelated);

    // Turns the tree into the found slides ("Slajd <n>" under their presentations) and highlights the text on every
    // slide shown until EndSearch brings the normal tree back.
    void search(const QString &text);
    void endSearch();
    // "Przeczytane: n z m": the presentations of the module's tree the learner has read to the end; empty without a
    // learner's store or before the module has started.
    QString progressText() const;
    // Keeps the slide on screen as the place to resume at (in the learner's store).
    void recordResumePlace();
    // The slide on screen as a bookmark (kind "slide", the module, the presentation, the slide's ID and number, the
    // presentation's name); none when no presentation is shown.
    std::optional<Bookmark> currentBookmark() const;
    // What the status bar says about the node shown: the group's name, or the presentation's slide.
    QString statusText() const;

    // Quietly selects the presentation, then its found-slide node for the slide number when there is one.
    void trackSlide(int presentationId, int slideNumber);

protected:
    void startModule() override;
    void stopModule() override;
    void displayNode(const QModelIndex &node) override;
    QSet<int> readListRows() const override;

    TreeRowsByParent m_treeRows;
    QSet<int> m_presentationIds; // of the normal tree
    // Set while the module shows a slide of its own accord (its start, the end of a search): no place the learner went
    // to, so not one to resume at.
    bool m_startingUp = false;
    QString m_module;
    QString m_code;
};

} // namespace kolva
