#pragma once
// Every writer and reader test runs with a comma as the module's decimal
// separator and a scripted UI service that records the message boxes.
#include "Classes.h"
#include "Forms.h"
#include "ScriptedUi.h"
#include "TestRecords.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

class SerializeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DecimalSeparator = QLatin1Char(',');
        TSerializeList::MessageBoxIcon = MB_ICONWARNING;
    }
    void TearDown() override
    {
        DecimalSeparator = QLatin1Char('.');
        TSerializeList::MessageBoxIcon = MB_ICONWARNING;
    }

    // The three-line block of one wrapper.
    static QString ObjectError(const QString& className, const QString& method, const QString& message)
    {
        return QStringLiteral("Ошибка объекта: ") + className + QStringLiteral("\nМетод: ") + method
            + QStringLiteral("\nСообщение: ") + message + QLatin1Char('\n');
    }

    // The message of an exception thrown by call; empty when none was thrown.
    template <class Call>
    static QString FailureOf(Call&& call)
    {
        try {
            call();
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    ScriptedUi ui;
    ScopedUiService scope{ui};
};
