// Runs a Qt Test class inside the program's own application object.
#pragma once

#include <QTest>

#include "platform/application/application.h"

#define QUORVEL_TEST_MAIN(TestClass)            \
    int main(int argc, char** argv) {           \
        Application application(argc, argv);    \
        TestClass test;                         \
        QTEST_SET_MAIN_SOURCE_PATH              \
        return QTest::qExec(&test, argc, argv); \
    }
