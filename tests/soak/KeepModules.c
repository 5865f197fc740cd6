/* Preloaded into the sanitized game by tools/soak.sh. At exit the GL driver unloads
   its modules, and the leak check that runs after it can then neither name nor
   suppress the driver's own allocations. Keeping every module loaded to the end keeps
   their names in the leak reports; the process is ending anyway. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
