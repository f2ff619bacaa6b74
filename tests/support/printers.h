/*
 * Defines a PrintTo overload for six Qt types, which GoogleTest picks up when a failed assertion
 * prints such a value.
 */
#pragma once

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <ostream>

// Makes GoogleTest show Qt's values in a failure, where it would show their bytes.
#define PRINT_BY_QDEBUG(Type)                                                                      \
    inline void PrintTo(const Type& value, std::ostream* out)                                      \
    {                                                                                              \
        QString text;                                                                              \
        QDebug(&text).nospace() << value;                                                          \
        *out << text.toStdString();                                                                \
    }

// The overloads belong in the global namespace, where Qt declares these types, because
// argument-dependent lookup searches there. QDebug also quotes and escapes strings, so stray
// blanks show.
PRINT_BY_QDEBUG(QByteArray)
PRINT_BY_QDEBUG(QJsonArray)
PRINT_BY_QDEBUG(QJsonObject)
PRINT_BY_QDEBUG(QJsonValue)
PRINT_BY_QDEBUG(QString)
PRINT_BY_QDEBUG(QVariant)

#undef PRINT_BY_QDEBUG
