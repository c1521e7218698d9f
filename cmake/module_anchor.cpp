// The plug-in module is made of the add-on library archive; this file only anchors the target.
