#pragma once

#include "moduleform.h"

namespace kolva {

class FbQuery;

class TForm_RADY : public ModuleForm
{
    Q_OBJECT
public:
    TForm_RADY(AppContext &context, Shell *shell, QWidget *parent = nullptr);

    FbQuery *sqlTematy = nullptr;

    // Shows a topic and, when slideId is not 0, that slide; false when the topic is not in the tree.
    bool ShowTopic(int topicId, int slideId);
    // The link back to what the module shows: "OR0_WR_" with the selected topic and slide; empty without one.
    QString CurrentTopicLink() const;

protected:
    void startModule() override;
    void stopModule() override;
};

} // namespace kolva
