import { ChevronLeft } from "lucide-react";
import { type ReactNode, useState } from "react";
import { cx } from "@/ui/cx";
import { usePhone } from "../navigation";

export const NAVBAR_HEIGHT = 52;

interface ScreenProps {
  title: ReactNode;
  back?: boolean;
  actions?: ReactNode;
  dark?: boolean;
  /** The bar draws no line under itself: something of the page sticks to it. */
  joined?: boolean;
  /** The page has a heading of its own, and the bar shows the title once it has scrolled this far. */
  titleAfter?: number;
  /** Stays at the bottom while the page scrolls. */
  footer?: ReactNode;
  children: ReactNode;
}

/** A navigation bar over a scrolling page. */
export function Screen({
  title,
  back = true,
  actions,
  dark,
  joined,
  titleAfter,
  footer,
  children,
}: ScreenProps) {
  const { pop } = usePhone();
  const [scrolled, setScrolled] = useState(false);
  const Title = titleAfter ? "div" : "h1";
  return (
    <div className={cx("m-page", dark && "m-dark")}>
      <header
        className={cx(
          "m-navbar",
          dark && "m-navbar--dark",
          joined && "m-navbar--joined",
          scrolled && "is-scrolled",
        )}
      >
        {back && (
          <button type="button" className="m-icon-button" aria-label="Retour" onClick={pop}>
            <ChevronLeft size={28} />
          </button>
        )}
        <Title className="m-navbar__title" aria-hidden={titleAfter ? true : undefined}>
          {title}
        </Title>
        <div className="m-navbar__actions">{actions}</div>
      </header>
      <div
        className="m-scroll"
        onScroll={(event) => setScrolled(event.currentTarget.scrollTop > (titleAfter ?? 44))}
      >
        {children}
      </div>
      {footer}
    </div>
  );
}

interface RootScreenProps extends Pick<ScreenProps, "actions" | "joined" | "children"> {
  title: string;
  subtitle?: string;
}

/** The first screen of a tab: a large title, and no way back. */
export function RootScreen({ title, subtitle, children, ...bar }: RootScreenProps) {
  return (
    <Screen title={title} back={false} titleAfter={44} {...bar}>
      <div className="m-large-title">
        <h1>{title}</h1>
        {subtitle !== undefined && <p>{subtitle}</p>}
      </div>
      {children}
    </Screen>
  );
}
