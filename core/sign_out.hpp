#pragma once

namespace core {

class App;

// Signs the user out: the drawer goes, every other screen is discarded, the
// saved login stops signing in by itself (the user name stays), the curtain
// fades to `menu`, and nobody is signed in any more: the device forgets the
// session at once and, once the menu is up, asks the backend to end it
// (whatever that answers, the user is signed out).
void signOut(App& app);

}  // namespace core
