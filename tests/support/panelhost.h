#pragma once

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace kolva::testing {

// A shown window holding a module's panel, as the main window's tab holds it. The panel goes back to its owner
// before the host is destroyed (the test does that in its cleanup).
inline std::unique_ptr<QWidget> hostPanel(QWidget *panel)
{
    auto host = std::make_unique<QWidget>();
    host->resize(1000, 700);
    (new QVBoxLayout(host.get()))->addWidget(panel);
    host->show();
    if (QTest::qWaitForWindowExposed(host.get()))
        QApplication::setActiveWindow(host.get());
    return host;
}

} // namespace kolva::testing
