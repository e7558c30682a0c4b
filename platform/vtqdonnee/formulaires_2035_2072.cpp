/*
 * Builds the empty lists of forms 2035 and 2072 from their shared dictionaries.
 */
#include "vtqdonnee/donnee_2035.h"
#include "vtqdonnee/donnee_2072.h"

void TCreerLettrage_2035::Execute(structListeLettres** list, bool) { Dictionnaire2035().CreeListe(list); }

void TCreerLettrage_2072::Execute(structListeLettres** list, bool) { Dictionnaire2072().CreeListe(list); }
