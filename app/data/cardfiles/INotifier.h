#pragma once
// Where the data layer tells the user something: the program shows the text of a language key in a message
// box (hiding its loading window first); tests record the keys.
#include <string>

class INotifier
{
public:
    virtual ~INotifier() = default;
    // Shows the text of the language key, for example "FileError".
    virtual void Notify(const std::string& languageKey) = 0;
};
