#pragma once

#include "topicmodule.h"

namespace kolva {

// "Wskazówki i porady".
class TipsModule : public TopicModule
{
    Q_OBJECT
public:
    TipsModule(AppContext &context, Shell *shell, QWidget *parent = nullptr);

protected:
    // Switching the tree pane on leaves the focus where it was here.
    bool focusTreeWhenSwitchedOn() const override { return false; }
};

} // namespace kolva
