#pragma once
// String lists of the class library: lines, Text joined by CR LF, name=value
// pairs, and files in code page 1251.
#include <QString>
#include <QStringList>

class TStrings {
public:
    virtual ~TStrings() = default;

    virtual int Count() const = 0;
    virtual QString Get(int index) const = 0;
    virtual void Put(int index, const QString& line) = 0;
    virtual void Insert(int index, const QString& line) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    QString operator[](int index) const { return Get(index); }
    int Add(const QString& line);
    void AddStrings(const TStrings& other);
    // Each line followed by CR LF.
    QString Text() const;
    // Splits at CR LF, LF or CR.
    void SetText(const QString& text);
    // Without regard to case unless CaseSensitive is set.
    int IndexOf(const QString& line) const;
    int IndexOfName(const QString& name) const;
    QString Names(int index) const;
    QString Values(const QString& name) const;
    // An empty value removes the pair.
    void SetValue(const QString& name, const QString& value);
    QStringList ToStringList() const;
    // Code page 1251 files.
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;

    bool CaseSensitive = false;
};

// Replaces the file with the bytes, or raises and leaves it as it was.
void SaveFileReplacing(const QString& fileName, const QByteArray& bytes);

class TStringList : public TStrings {
public:
    TStringList() = default;
    explicit TStringList(const QStringList& lines) : FLines(lines) {}

    int Count() const override { return int(FLines.size()); }
    QString Get(int index) const override;
    void Put(int index, const QString& line) override;
    void Insert(int index, const QString& line) override;
    void Delete(int index) override;
    void Clear() override { FLines.clear(); }

private:
    void CheckIndex(int index, int limit) const;
    QStringList FLines;
};
