// Keeps the content library non-empty before any content graph exists.
