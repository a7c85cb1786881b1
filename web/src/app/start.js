// Read before the page's body. The page holds its sign-in screen, drawn when it was built, so as to show it
// before its code has run; that screen is hidden here when this window will start elsewhere or look
// otherwise, and the code then draws the start itself. The keys are those of what the page stores and draws
// on its first screen: a wearer set aside shows in the sidebar.
try {
  const stored = (key) => localStorage.getItem(key);
  const theme = stored("quillmere-theme-color");
  if (
    stored("startsSignedIn") === "1" ||
    stored("sidebarCollapsed") === "1" ||
    stored("minimizedSessions") !== null ||
    (theme !== null && theme.toUpperCase() !== "#004C97")
  )
    document.documentElement.setAttribute("data-start-elsewhere", "");
} catch {
  document.documentElement.setAttribute("data-start-elsewhere", "");
}
