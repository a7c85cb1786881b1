export type ImpactStyle = "light" | "medium" | "rigid";

/** All that the pages ask of the phone itself. A port to a phone's own system implements this and nothing else. */
export interface PhoneShell {
  version(): Promise<string>;
  /** Opens an https, tel, sms or mailto link in the application that handles it. */
  openUrl(url: string): Promise<unknown>;
  /** Opens the platform's home page in the browser. */
  openPlatformSite(): Promise<unknown>;
  /** Hands over the links that the app was started by, then every later batch. Returns the function that stops. */
  watchLinks(handle: (links: string[]) => void): () => void;
  haptics: {
    selection(): Promise<void>;
    impact(style: ImpactStyle): Promise<void>;
    success(): Promise<void>;
  };
  scanner: {
    /** Asks the user when it has not been granted yet. */
    obtainPermission(): Promise<boolean>;
    /** Shows the camera behind the page until it reads a QR code. Null when cancelled. */
    scan(): Promise<string | null>;
    cancel(): void;
  };
}
