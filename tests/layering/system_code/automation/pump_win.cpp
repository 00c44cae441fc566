// A file for one system in a shared folder.
void Pump() {}
