#pragma once
// Forms the program makes once and keeps set most of their texts in their constructors, in the
// language of that moment. At a change of language such a form takes the texts a form of its
// class made now shows: both are built by the same code, so their widgets are matched one by
// one.
#include <QWidget>
#include <functional>
#include <memory>

// Copies the shown texts of `fresh` onto `kept`: the title, labels, buttons and their hints,
// group titles, table headers, the items of lists made with the form and the help texts of
// read-only memos. What `fresh` leaves empty is what a form fills in use (values, previews,
// rows); it is kept. Widgets are matched by class, name and place among their like, so that
// widgets the kept form made later are left alone.
void TakeTexts(QWidget& kept, const QWidget& fresh);

// At every change of language `form` runs `again` (a form's own Localize).
void OnLanguageChange(QWidget& form, std::function<void()> again);

// At every change of language `form` takes the texts of a twin that `make` builds then.
void FollowLanguage(QWidget& form, std::function<std::unique_ptr<QWidget>()> make);

template <class T, class... Args>
void FollowLanguageAs(T& form, Args... args) {
  FollowLanguage(form, [args...] { return std::unique_ptr<QWidget>(new T(args...)); });
}
