// How often a list box reached its own default handling of the mouse and the
// keys, for the tests of the lists derived from it that choose when to hand
// an event on. Not part of the class library's interface: this folder is
// given to test programs only, and nothing of it is installed.
#pragma once

#include <cstdint>

namespace OWL {

class TListBox;

namespace traitement_defaut {

enum class Evenement { ButtonDown, ButtonUp, DblClk, Key };

// The times `list` ran its default handling of that event since it was made.
int32_t Nombre(const TListBox& list, Evenement evenement);

// Counts one more (TListBox's handlers call it), and forgets a list destroyed.
void Compte(const TListBox* list, Evenement evenement) noexcept;
void Oublie(const TListBox* list) noexcept;

}  // namespace traitement_defaut
}  // namespace OWL
