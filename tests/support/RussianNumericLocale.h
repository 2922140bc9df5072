#pragma once
// The C library's number formats of a Russian desktop (a decimal comma), as
// QApplication takes them from the environment, for the life of the object.
// Available() is false when this machine has no such locale and cannot build one.
#include <string>

class RussianNumericLocale {
public:
    RussianNumericLocale();
    ~RussianNumericLocale();
    RussianNumericLocale(const RussianNumericLocale&) = delete;
    RussianNumericLocale& operator=(const RussianNumericLocale&) = delete;

    bool Available() const { return FAvailable; }

private:
    std::string FSaved;
    bool FAvailable = false;
};
