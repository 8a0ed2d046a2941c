// The dialog tests' main: a widget application with the module's resources registered.
#include "platform/base/resources.h"
#include "resources/resource-table.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AfxAddResourceModule(&KaloResourceModule());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
