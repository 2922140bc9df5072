#pragma once
// Code page 1251 at the byte boundaries (files, host message buffers).
#include <QByteArray>
#include <QString>

// A character that code page 1251 cannot hold becomes '?'.
QByteArray ToCp1251(const QString& text);
QString FromCp1251(const QByteArray& bytes);
QString FromCp1251(const char* bytes, qsizetype length);
// What an 8-bit text in code page 1251 can hold of the text: the rest becomes '?'.
QString HeldByCp1251(const QString& text);
