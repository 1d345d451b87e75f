// dkpasswd: sets or clears the start-up password (placeholder).
int main() { return 0; }
