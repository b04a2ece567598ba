// The Click button rings the desktop theme's bell, packed with the application (the sample's
// folder links it from the theme the set-up installs).
document.getElementById("click-me").on("click", () => {
  Audio.load("this://app/click-sound.oga")
    .then((sound) => sound.play())
    .catch((code) => console.warn("the Click button's sound did not play:", code));
});
