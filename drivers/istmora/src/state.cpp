/*
 * Function-local statics give each state one shared instance, built on first use.
 */
#include "library_state.h"
#include "link_state.h"

namespace istmora {

LinkState& linkState() {
    static LinkState state;
    return state;
}

LibraryState& libraryState() {
    static LibraryState state;
    return state;
}

}  // namespace istmora
